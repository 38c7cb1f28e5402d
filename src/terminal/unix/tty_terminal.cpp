// SPDX-License-Identifier: MIT
#include "terminal/unix/tty_terminal.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "terminal/unix/charset_locale.h"
#include "terminal/unix/frame_pacer.h"
#include "terminal/unix/held_keys.h"
#include "terminal/unix/keydecoder.h"
#include "terminal/unix/line_pace.h"
#include "terminal/unix/signals.h"
#include "terminal/unix/tty_io.h"
#include "terminal/unix/tty_output.h"
#include "terminal/unix/tty_takeover.h"
#include "terminal/wait_timing.h"

namespace magcircuit {
namespace {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

// The longest the way out waits for answers still on their way, which
// would otherwise reach the shell as typed text. Ctrl+Z waits less: the
// terminal driver may have thrown away the last requests with the output
// it flushed at the key, and the answers of those never come.
constexpr auto kAnswersWait = std::chrono::milliseconds(2000);
constexpr auto kAnswersWaitAtStop = std::chrono::milliseconds(100);
// Button presses and releases reported (1000), in the SGR form (1006), which
// has no limit on the column and cannot be mistaken for typed text. Shift
// with a drag still selects text in the terminals that report.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";
// Asked before the first frame, which waits a moment for them (below):
// whether the terminal speaks the kitty keyboard protocol, knows
// synchronized output (DECRQM 2026), takes 24-bit colours (XTGETTCAP RGB),
// and who it is (XTVERSION), fenced by the primary device attributes, which
// every terminal answers, in order, so that a terminal that ignores the
// questions is known by that answer coming alone.
constexpr std::string_view kQueries = "\x1b[?u\x1b[?2026$p\x1bP+q524742\x1b\\\x1b[>q\x1b[c";
// The first frame waits for the answers that settle how it is drawn (the
// terminal's name, or else the device attributes, which come last), so that
// a terminal named only by its answer gets the first screen once, in the
// colours it keeps, not twice. A terminal that answers nothing still gets
// it at once: the wait is bounded, counted from the questions.
constexpr auto kFirstAnswersWait = std::chrono::milliseconds(15);
// Synchronized output, which the frames are bracketed in where the terminal
// knows it.
constexpr int kSyncMode = 2026;
// The protocol's first level: Esc, and keys with Alt or Ctrl, as sequences
// of their own, so a lone Esc needs no timer. Pushed on the terminal's
// stack of modes and popped on every way out.
constexpr std::string_view kKittyPush = "\x1b[>1u";
constexpr std::string_view kKittyPop = "\x1b[<u";
// Input read per call at most: four reads of 4 KiB.
constexpr std::size_t kReadBytes = 4096;
constexpr int kReadsPerCall = 4;
constexpr std::size_t kDecodeSlice = 256;

// poll()'s timeout: -1, no timeout, when nothing is due.
int pollTimeout(std::optional<TimePoint> due) {
  return static_cast<int>(sleepMilliseconds(due).value_or(-1));
}

}  // namespace

// The takeover, the output, the frames' pacing and the beeper each keep
// their own state; what stays here is the keyboard and the waits that join
// them.
struct TtyTerminal::State {
  explicit State(TtyOptions options);

  void takeOver();
  std::vector<int> takeSignals();
  void readInput(short readyEvents = 0);
  void placeClicks(std::vector<Key>& decoded);
  void takeReports();
  void terminalNamed(std::string_view versionAnswer);
  void holdDecoded(std::vector<Key>& decoded);
  void expireDecoder(TimePoint now);
  void handleSignals();
  void runTimers(TimePoint now);
  std::optional<TimePoint> nextTimer() const;
  void waitOnce(std::optional<TimePoint> until);
  void sleepUntil(TimePoint until);
  void ringDueBell(TimePoint now);
  void awaitAnswers(Clock::duration longest);
  void awaitFirstAnswers();

  const TerminalProfile profile;
  const int in = STDIN_FILENO;
  TtyOutput output;
  TtyTakeover takeover;
  Beeper beeper;
  OutputCharset charset;
  Renderer renderer;
  KeyDecoder decoder;
  HeldKeys keys;  // decoded, not yet taken
  bool restored = false;
  bool kittyKeys = false;  // the kitty keyboard protocol's first level is pushed
  // Until when the first frame waits for the answers to the first questions;
  // nullopt once they have come, the wait is over, or nothing was asked.
  std::optional<TimePoint> firstAnswersDue;
  // Not paced by answers on the Linux console, which is local and asked nothing.
  FramePacer frames{output, renderer, !profile.linuxConsole()};
};

TtyTerminal::State::State(TtyOptions options)
    : profile(std::move(options.profile)),
      output(options.screenFd),
      takeover(in, output),
      beeper(options.beep, profile),
      charset(outputCharsetFor(profile.outputCodeset())),
      renderer(profile.colorMode(), charset, terminalSize(output.fd()),
               std::move(options.tooSmall)),
      decoder(profile.keyFlavor()) {}

void TtyTerminal::State::takeOver() {
  takeover.enter();
  takeover.addSetup(beeper.bellSetup(), beeper.bellReset());
  if (profile.mouseReporting()) takeover.addSetup(kMouseOn, kMouseOff);
  if (!profile.linuxConsole()) {
    frames.ask(kQueries);
    firstAnswersDue = Clock::now() + kFirstAnswersWait;
  }
}

void TtyTerminal::State::awaitFirstAnswers() {
  while (firstAnswersDue && Clock::now() < *firstAnswersDue) waitOnce(*firstAnswersDue);
  firstAnswersDue.reset();
}

// The terminal named itself: it may be one that repeats any character, or
// an xterm reached over ssh, whose colours its environment did not tell.
// Repeats count from the next frame on; deeper colours redraw the screen.
void TtyTerminal::State::terminalNamed(std::string_view versionAnswer) {
  renderer.setShortcuts(profile.backColourErase, profile.repeatScope(versionAnswer));
  const std::optional<ColorMode> named = profile.colorModeNamed(versionAnswer);
  // The modes run from the deepest: a smaller one is deeper.
  if (named && *named < renderer.colorMode()) frames.sendFrame(renderer.changeColorMode(*named));
}

// Answers take effect as they come; a signal key acts as the signal the
// terminal would have sent without the protocol, to the whole job.
void TtyTerminal::State::takeReports() {
  for (const TerminalReport& report : decoder.takeReports()) {
    switch (report.kind) {
      case TerminalReport::Kind::KittyFlags:
        if (!kittyKeys) {
          kittyKeys = true;
          takeover.addSetup(kKittyPush, kKittyPop);
        }
        break;
      case TerminalReport::Kind::Signal:
        ::kill(0, report.value);
        break;
      case TerminalReport::Kind::Mode:
        // Set or reset, the terminal knows the mode (0 and 4: it does not).
        if (report.value == kSyncMode && (report.state == 1 || report.state == 2)) {
          frames.bracketFrames();
        }
        break;
      case TerminalReport::Kind::DirectColour:
        // The terminal itself vouches for 24-bit colours (tmux for itself
        // too); screen passes none on, whatever stands behind it.
        if (renderer.colorMode() != ColorMode::TrueColor && !profile.insideScreen() &&
            !profile.linuxConsole()) {
          frames.sendFrame(renderer.changeColorMode(ColorMode::TrueColor));
        }
        break;
      case TerminalReport::Kind::Status:
        frames.answered(Clock::now());
        break;
      case TerminalReport::Kind::Version:
        terminalNamed(report.text);
        firstAnswersDue.reset();
        break;
      case TerminalReport::Kind::DeviceAttributes:
        firstAnswersDue.reset();
        break;
    }
  }
}

std::vector<int> TtyTerminal::State::takeSignals() {
  std::vector<int> caught = output.takeDeferredSignals();
  const std::vector<int> now = signals::takeCaught();
  caught.insert(caught.end(), now.begin(), now.end());
  return caught;
}

// Answers still on their way when the program leaves the terminal (or is
// suspended) would reach the shell as typed text: they are waited for, a
// bounded time, and dropped with whatever else comes meanwhile.
void TtyTerminal::State::awaitAnswers(Clock::duration longest) {
  LinePace& pace = frames.pace();
  if (!pace.answering() || output.gone()) return;
  TimePoint until = Clock::now() + longest;
  if (const auto givesUp = pace.givesUpAt()) until = std::min(until, *givesUp);
  char buffer[kReadBytes];
  while (pace.unanswered() > 0 && Clock::now() < until) {
    pollfd fd{in, POLLIN, 0};
    const int ready = ::poll(&fd, 1, pollTimeout(until));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(fd.revents & POLLIN)) return;
    const std::optional<std::string_view> read =
        readTerminal(in, fd.revents, buffer, sizeof buffer);
    if (!read || read->empty()) return;
    std::vector<Key> dropped;
    decoder.feed(*read, Clock::now(), dropped);
    for (const TerminalReport& report : decoder.takeReports()) {
      if (report.kind == TerminalReport::Kind::Status) pace.answered(Clock::now());
    }
  }
}

// Reads what the terminal has sent, a bounded amount per call so that a
// flood of input cannot keep the program from its work and its signals;
// a signal's note is looked at on the way. `readyEvents`: what a wait has
// just seen of the input, so the first read needs no look of its own.
void TtyTerminal::State::readInput(short readyEvents) {
  char buffer[kReadBytes];
  std::vector<Key> decoded;
  for (int reads = 0; reads < kReadsPerCall; ++reads) {
    short events = reads == 0 ? readyEvents : 0;
    if (events == 0) {
      pollfd fds[2] = {{in, POLLIN, 0}, {signals::pipeFd(), POLLIN, 0}};
      if (::poll(fds, 2, 0) <= 0) return;
      if (fds[1].revents & POLLIN) handleSignals();
      events = fds[0].revents;
    }
    if (!(events & POLLIN)) {
      if (events & (POLLHUP | POLLERR | POLLNVAL)) output.setGone();
      return;
    }
    const std::optional<std::string_view> read = readTerminal(in, events, buffer, sizeof buffer);
    if (!read) output.setGone();
    if (!read || read->empty()) return;
    // Decoded a slice at a time, so that a read of pasted text never
    // stands as thousands of keys at once.
    const std::string_view bytes = *read;
    const auto now = Clock::now();
    for (std::size_t at = 0; at < bytes.size(); at += kDecodeSlice) {
      decoder.feed(bytes.substr(at, kDecodeSlice), now, decoded);
      takeReports();
      holdDecoded(decoded);
    }
    // A read short of the buffer took all there was; what comes after wakes
    // the next wait (an answer or a key costs one look and one read).
    if (bytes.size() < sizeof buffer) return;
  }
}

// A click names a terminal cell; the program is told the screen cell shown
// there, and a click beside the screen is nothing.
void TtyTerminal::State::placeClicks(std::vector<Key>& decoded) {
  std::erase_if(decoded, [this](Key& key) {
    if (!key.isClick()) return false;
    const auto cell = renderer.screenCellAt(key.clickRow, key.clickCol);
    if (!cell) return true;
    key = Key::click(cell->first, cell->second);
    return false;
  });
}

void TtyTerminal::State::holdDecoded(std::vector<Key>& decoded) {
  placeClicks(decoded);
  keys.add(decoded);
  // Typed at a screen that cannot be seen: not meant for the program.
  if (renderer.tooSmall()) keys.clear();
}

void TtyTerminal::State::expireDecoder(TimePoint now) {
  const auto due = decoder.deadline();
  if (!due || *due > now) return;
  std::vector<Key> decoded;
  decoder.expire(now, decoded);
  holdDecoded(decoded);
}

void TtyTerminal::State::handleSignals() {
  bool repaint = false;
  bool resized = false;
  for (std::vector<int> caught = takeSignals(); !caught.empty(); caught = takeSignals()) {
    for (int sig : caught) {
      if (signals::isEnding(sig)) throw TerminalEnd{sig};
    }
    const auto has = [&caught](int sig) {
      return std::find(caught.begin(), caught.end(), sig) != caught.end();
    };
    if (has(SIGTSTP)) {
      awaitAnswers(kAnswersWaitAtStop);
      frames.pace().forget();  // what was asked before the stop says nothing after it
      takeover.stop();
    }  // back here after fg; its SIGCONT comes in the next pass
    if (has(SIGTSTP) || has(SIGCONT)) repaint = true;
    if (has(SIGWINCH)) resized = true;
  }
  if (repaint) {
    // Entered once, after the SIGCONT of a stop has been read too.
    takeover.reenter();
    frames.sendFrame(renderer.repaint(terminalSize(output.fd())));
  } else if (resized) {
    frames.sendFrame(renderer.resize(terminalSize(output.fd())));
  }
}

std::optional<TimePoint> TtyTerminal::State::nextTimer() const {
  return earliest(earliest(decoder.deadline(), frames.nextTimer()), beeper.nextBell());
}

void TtyTerminal::State::runTimers(TimePoint now) {
  expireDecoder(now);
  frames.runTimers(now);
  ringDueBell(now);
}

void TtyTerminal::State::ringDueBell(TimePoint now) {
  if (beeper.takeDueBell(now)) output.send("\a");
}

// One sleep in poll() until input, a signal, a timer or `until`, and what
// they bring. Input is read in pauses too: the keys typed meanwhile are
// held (bounded) for the program, and a paste cannot stall the terminal.
void TtyTerminal::State::waitOnce(std::optional<TimePoint> until) {
  if (output.gone()) throw TerminalEnd{0};
  if (output.hasDeferredSignals()) handleSignals();
  pollfd fds[2] = {{in, POLLIN, 0}, {signals::pipeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, pollTimeout(earliest(until, nextTimer())));
  if (ready < 0 && errno != EINTR) output.setGone();
  if (fds[1].revents & POLLIN) handleSignals();
  if (fds[0].revents != 0) readInput(fds[0].revents);  // a hang-up is seen there too
  runTimers(Clock::now());
}

void TtyTerminal::State::sleepUntil(TimePoint until) {
  waitUntil(until, [this](std::optional<TimePoint> due) { waitOnce(due); });
  if (output.gone()) throw TerminalEnd{0};
}

TtyTerminal::TtyTerminal(TtyOptions options) : state_(std::make_unique<State>(std::move(options))) {
  State& s = *state_;
  s.takeover.saveModes();
  signals::install();
  try {
    s.takeOver();
  } catch (...) {
    // An ending signal while the first bytes wait for a terminal that does
    // not read: no destructor will run, so give the terminal back here.
    restore();
    throw;
  }
  if (s.profile.linuxConsole()) {
    if (auto probe = linuxModifierProbe(s.in)) s.decoder.setModifierProbe(std::move(probe));
  }
  if (auto table = singleByteInput(s.profile.outputCodeset())) s.decoder.setSingleByteInput(*table);
  s.decoder.setAnswersAwaited([&s] { return s.frames.pace().givesUpAt(); });
  s.renderer.setShortcuts(s.profile.backColourErase, s.profile.repeatScope());
  // The terminal's output is not post-processed (raw modes).
  s.renderer.setLineFeedsGoDown(true);
}

TtyTerminal::~TtyTerminal() {
  restore();
}

void TtyTerminal::restore() {
  State& s = *state_;
  if (s.restored) return;
  s.restored = true;
  s.beeper.finish();
  if (s.takeover.active()) s.awaitAnswers(kAnswersWait);
  s.takeover.leave();
  signals::uninstall();
  s.output.close();
}

std::string TtyTerminal::localText(std::string_view utf8) const {
  return state_->charset.streamText(utf8);
}

bool TtyTerminal::outputGone() const {
  return state_->output.gone();
}

int TtyTerminal::takeEndingSignal() {
  for (int sig : state_->takeSignals()) {
    if (signals::isEnding(sig)) return sig;
  }
  return 0;
}

void TtyTerminal::present(const Screen& screen) {
  if (!state_->takeover.active()) return;
  state_->awaitFirstAnswers();
  state_->frames.offer(screen);
}

void TtyTerminal::takeKeys(std::vector<Key>& out) {
  State& s = *state_;
  if (!s.output.gone()) s.readInput();
  s.expireDecoder(Clock::now());
  s.keys.take(out);
}

void TtyTerminal::waitForInput() {
  State& s = *state_;
  waitForKeys([&s] { return !s.keys.empty(); },
              [&s](std::optional<TimePoint> until) { s.waitOnce(until); });
}

void TtyTerminal::beep() {
  State& s = *state_;
  if (s.beeper.full(Clock::now())) s.sleepUntil(s.beeper.placeFreeAt(Clock::now()));
  s.beeper.push(Clock::now());
  s.ringDueBell(Clock::now());
}

void TtyTerminal::pause(std::chrono::milliseconds duration) {
  state_->sleepUntil(Clock::now() + duration);
}

}  // namespace magcircuit
