#pragma once
// End-to-end harness: runs the built program in a pseudo-terminal, feeds what
// it writes into a terminal emulator and lets a test read the emulated screen
// back cell by cell, colours included.
//
// Typical use:
//
//   e2e::PtyProgram p(e2e::RunOptions().withEnv("COLORTERM", "truecolor"));
//   ASSERT_TRUE(p.waitForText(1, "F1-ПОМОЩЬ")) << p.dump();
//   EXPECT_EQ(p.cellAt(2, 1).attr(), 0x1F);          // white on blue
//   p.send(e2e::keys::F10);
//   p.settle();
//   p.kill(SIGTERM);
//   EXPECT_EQ(p.waitExit(), e2e::ExitStatus::killedBy(SIGTERM));
//   EXPECT_EQ(p.terminalRestoreFault(), "");
//
// Rows and columns are counted from 1, as the program counts them. Every wait
// has a timeout and returns false (or nullopt) instead of hanging; the
// defaults are generous because the program runs under sanitizers.
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifndef MAGCIRCUIT_BINARY
#define MAGCIRCUIT_BINARY "magcircuit"
#endif

namespace magcircuit::e2e {

using Ms = std::chrono::milliseconds;
inline constexpr Ms kDefaultTimeout{5000};
// Output quiet for this long means the program has drawn all it will draw.
inline constexpr Ms kDefaultQuiet{150};

// ---------------------------------------------------------------------------
// Colours

// DOS colour numbers 0..15 (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8..15 their bright forms).
inline constexpr int kDefaultColour = -1;  // the terminal's default: no colour was set
inline constexpr int kOffPalette = -2;     // a 24-bit colour that is no VGA colour

// The DOS colour of a 24-bit colour: its index when it equals a VGA palette
// entry (000000, 0000AA, 00AA00, ... FFFFFF), kOffPalette otherwise.
int dosColourFromRgb(int red, int green, int blue);
// The DOS colour of a 256-colour index: 0..15 are the ANSI colours (ANSI 1
// red is DOS 4, ANSI 4 blue is DOS 1, ...); 16..255 the VGA entry nearest to
// that index's colour in the xterm palette.
int dosColourFromIndex(int index);

// One emulated cell as the terminal shows it.
struct CellView {
  std::string ch = " ";  // UTF-8; an erased cell is a space
  // Colours as shown: reverse video is applied, and bold on one of the eight
  // low indexed colours shows it bright, as 16-colour terminals do.
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;

  // The DOS attribute byte (fg + 16 * bg, +128 when blinking), or -1 when
  // fg or bg is not a DOS colour or bg is a bright colour.
  int attr() const;
};
std::ostream& operator<<(std::ostream& os, const CellView& cell);

// ---------------------------------------------------------------------------
// The emulated terminal, usable on its own (feed it bytes) or through
// PtyProgram.
class TermScreen {
 public:
  TermScreen(int cols, int rows);
  ~TermScreen();
  TermScreen(const TermScreen&) = delete;
  TermScreen& operator=(const TermScreen&) = delete;

  // Bytes the program wrote, in order; sequences may be cut anywhere.
  void feed(std::string_view bytes);
  void resize(int cols, int rows);
  // Answers the terminal owes the program (cursor position reports and the
  // like); taken out, so each answer is returned once.
  std::string takeReplies();

  int cols() const;
  int rows() const;

  // Columns first..last of a row as UTF-8 (last defaults to the last column).
  std::string rowText(int row, int first = 1, int last = 0) const;
  // A cell outside the screen reads as an empty string in default colours.
  CellView cellAt(int row, int col) const;
  // Where the text first stands on the screen, searched row by row, as
  // {row, col} of its first character; nullopt when it is nowhere.
  std::optional<std::pair<int, int>> find(std::string_view text) const;
  // True when every cell of columns first..last of the row has this DOS
  // attribute byte; on false, *where names the first cell that differs.
  bool rowAttrIs(int row, int first, int last, int attr, std::string* where = nullptr) const;
  // The whole screen as text, one line per row, for failure messages.
  std::string dump() const;
  // The attributes of rows firstRow..lastRow, one hex byte per cell ("--"
  // where not a DOS attribute), for failure messages.
  std::string dumpAttrs(int firstRow = 1, int lastRow = 0) const;

  bool cursorVisible() const;
  bool altScreenActive() const;  // DEC modes 47, 1047 and 1049
  // Cursor position, 1-based: {row, col}.
  std::pair<int, int> cursorPos() const;
  // True when the pen is back to the terminal's defaults: default colours,
  // no bold, blink, reverse or underline.
  bool penIsDefault() const;
  int bells() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Running the program

struct RunOptions {
  int cols = 80;
  int rows = 25;
  std::string term = "xterm-256color";
  // Added to (or overriding) the child's clean environment, which holds
  // TERM, LANG and LC_ALL (C.UTF-8), HOME, PATH and
  // ASAN_OPTIONS=detect_leaks=0.
  std::map<std::string, std::string> env;
  // Names dropped from that environment (e.g. "LC_ALL").
  std::vector<std::string> unsetEnv;
  std::vector<std::string> args;
  std::string program = MAGCIRCUIT_BINARY;
  // Sends the child's stderr to a pipe (read with stderrText()) instead of
  // the terminal.
  bool captureStderr = false;

  // Chained setters, e.g. RunOptions().withTerm("xterm").withSize(100, 30)
  // (designated initialisers with fields left out draw compiler warnings).
  RunOptions& withSize(int c, int r) {
    cols = c;
    rows = r;
    return *this;
  }
  RunOptions& withTerm(std::string t) {
    term = std::move(t);
    return *this;
  }
  RunOptions& withEnv(const std::string& name, std::string value) {
    env[name] = std::move(value);
    return *this;
  }
  RunOptions& withoutEnv(std::string name) {
    unsetEnv.push_back(std::move(name));
    return *this;
  }
  RunOptions& withArgs(std::vector<std::string> a) {
    args = std::move(a);
    return *this;
  }
  RunOptions& withStderrCaptured() {
    captureStderr = true;
    return *this;
  }
};

// How a child ended: a normal exit with its code, or death by a signal.
struct ExitStatus {
  bool exited = false;
  int code = 0;    // when exited
  int signal = 0;  // when killed by a signal

  static ExitStatus exitedWith(int code) { return {true, code, 0}; }
  static ExitStatus killedBy(int signal) { return {false, 0, signal}; }
  static ExitStatus fromWaitStatus(int status);
  bool operator==(const ExitStatus&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ExitStatus& status);
std::ostream& operator<<(std::ostream& os, const std::optional<ExitStatus>& status);

class PtyProgram {
 public:
  // Starts the program; throws std::runtime_error when it cannot be started.
  explicit PtyProgram(const RunOptions& options = {});
  // Kills the program if it still runs and reaps it.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }

  // Types bytes at the keyboard (see keys:: below).
  void send(std::string_view bytes);

  // Reads the program's output into the screen for this long.
  void pump(Ms duration);
  // Reads output until the predicate holds on the screen; false on timeout.
  bool waitUntil(const std::function<bool(const TermScreen&)>& predicate,
                 Ms timeout = kDefaultTimeout);
  // Waits until the row (or its columns first..last) contains this text.
  bool waitForText(int row, std::string_view text, Ms timeout = kDefaultTimeout);
  // Waits until the text stands anywhere on the screen.
  bool waitForScreenText(std::string_view text, Ms timeout = kDefaultTimeout);
  // Reads output until none has come for `quiet`; false when it still flows
  // after `timeout`.
  bool settle(Ms quiet = kDefaultQuiet, Ms timeout = kDefaultTimeout);

  const TermScreen& screen() const { return *screen_; }
  std::string rowText(int row, int first = 1, int last = 0) const {
    return screen_->rowText(row, first, last);
  }
  CellView cellAt(int row, int col) const { return screen_->cellAt(row, col); }
  bool cursorVisible() const { return screen_->cursorVisible(); }
  bool altScreenActive() const { return screen_->altScreenActive(); }
  std::string dump() const { return screen_->dump(); }

  // Every byte the program wrote to the terminal so far.
  const std::string& rawOutput() const { return raw_; }
  // What the program wrote to stderr (with captureStderr) so far.
  const std::string& stderrText() const { return stderr_; }

  // Changes the terminal's size; the kernel sends the program SIGWINCH.
  void resize(int cols, int rows);
  void kill(int sig);
  // The terminal goes away: the program sees a hangup.
  void closeMaster();
  // Waits for the program to end, reading its output meanwhile.
  std::optional<ExitStatus> waitExit(Ms timeout = kDefaultTimeout);
  bool running();

  // The terminal's modes as they were before the program started, and now
  // (nullopt once the terminal is closed).
  const termios& termiosBefore() const { return termiosBefore_; }
  std::optional<termios> termiosNow() const;

  // Each is empty when that part of the terminal is as the program found it,
  // and otherwise says what is still wrong:
  // the screen: main screen shown, cursor visible, pen attributes reset;
  std::string screenRestoreFault() const;
  // the modes: ECHO, ICANON and the rest as before the start;
  std::string termiosRestoreFault() const;
  // both.
  std::string terminalRestoreFault() const;

 private:
  void start(const RunOptions& options);
  void release();  // kills and reaps a running child, closes everything
  // Reads what is ready within `wait`; returns the number of bytes read.
  std::size_t readOnce(Ms wait);
  bool reap(int options);

  std::unique_ptr<TermScreen> screen_;
  std::string raw_;
  std::string stderr_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the modes can be read after the exit
  int stderrPipe_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> exit_;
  termios termiosBefore_{};
};

// Runs the program with stdin from /dev/null and stdout/stderr on pipes: no
// terminal at all. Kills it when it has not ended within the timeout.
struct PipeRun {
  std::string out;
  std::string err;
  std::optional<ExitStatus> status;  // nullopt when it had to be killed
};
PipeRun runWithoutTerminal(const RunOptions& options = {}, Ms timeout = kDefaultTimeout);

// ---------------------------------------------------------------------------
// The byte sequences real terminals send for keys.
namespace keys {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Backspace = "\x7f";
inline constexpr std::string_view CtrlH = "\x08";  // Backspace on some terminals
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Space = " ";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view CtrlC = "\x03";

// xterm and most emulators today (VT220 style for F5 and above).
inline constexpr std::string_view F1 = "\x1bOP";
inline constexpr std::string_view F2 = "\x1bOQ";
inline constexpr std::string_view F3 = "\x1bOR";
inline constexpr std::string_view F4 = "\x1bOS";
inline constexpr std::string_view F5 = "\x1b[15~";
inline constexpr std::string_view F6 = "\x1b[17~";
inline constexpr std::string_view F7 = "\x1b[18~";
inline constexpr std::string_view F8 = "\x1b[19~";
inline constexpr std::string_view F9 = "\x1b[20~";
inline constexpr std::string_view F10 = "\x1b[21~";
inline constexpr std::string_view F11 = "\x1b[23~";
inline constexpr std::string_view F12 = "\x1b[24~";
// xterm with modifiers: ESC [ 1 ; m P for F1..F4, ESC [ n ; m ~ above,
// m = 2 Shift, 3 Alt, 5 Ctrl, 6 Ctrl+Shift.
inline constexpr std::string_view ShiftF1 = "\x1b[1;2P";
inline constexpr std::string_view AltF1 = "\x1b[1;3P";
inline constexpr std::string_view CtrlF1 = "\x1b[1;5P";
inline constexpr std::string_view ShiftF5 = "\x1b[15;2~";
inline constexpr std::string_view AltF5 = "\x1b[15;3~";
inline constexpr std::string_view CtrlF5 = "\x1b[15;5~";
inline constexpr std::string_view ShiftF10 = "\x1b[21;2~";
inline constexpr std::string_view AltF10 = "\x1b[21;3~";
inline constexpr std::string_view CtrlF10 = "\x1b[21;5~";
// Older konsole and gnome-terminal: the modifier inside SS3.
inline constexpr std::string_view ShiftF1_ss3 = "\x1bO2P";
inline constexpr std::string_view CtrlF1_ss3 = "\x1bO5P";
// The Linux console.
inline constexpr std::string_view F1_linux = "\x1b[[A";
inline constexpr std::string_view F2_linux = "\x1b[[B";
inline constexpr std::string_view F3_linux = "\x1b[[C";
inline constexpr std::string_view F4_linux = "\x1b[[D";
inline constexpr std::string_view F5_linux = "\x1b[[E";
// rxvt and PuTTY's default: F1..F4 as ESC [ 11..14 ~.
inline constexpr std::string_view F1_rxvt = "\x1b[11~";
inline constexpr std::string_view F2_rxvt = "\x1b[12~";
inline constexpr std::string_view F3_rxvt = "\x1b[13~";
inline constexpr std::string_view F4_rxvt = "\x1b[14~";
// rxvt with Shift on F1..F10 shifts them to F11..F20, with Ctrl ends in ^.
inline constexpr std::string_view CtrlF1_rxvt = "\x1b[11^";
inline constexpr std::string_view CtrlF10_rxvt = "\x1b[21^";

// Cursor keys: normal mode and application mode.
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view UpApp = "\x1bOA";
inline constexpr std::string_view DownApp = "\x1bOB";
inline constexpr std::string_view RightApp = "\x1bOC";
inline constexpr std::string_view LeftApp = "\x1bOD";
inline constexpr std::string_view Home = "\x1b[H";
inline constexpr std::string_view End = "\x1b[F";
inline constexpr std::string_view Insert = "\x1b[2~";
inline constexpr std::string_view Delete = "\x1b[3~";
inline constexpr std::string_view PageUp = "\x1b[5~";
inline constexpr std::string_view PageDown = "\x1b[6~";
}  // namespace keys

}  // namespace magcircuit::e2e
