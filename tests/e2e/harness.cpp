/*
 * Starts a program as a child process and gathers what it prints and how it ends, either inside a
 * pseudo-terminal or with plain pipes. In the pseudo-terminal case, output read from the master
 * goes to a libvterm screen and a small mode tracker, and the emulator's answers are written back
 * to the program. Nothing runs in the background: the screen changes and the child's end is
 * noticed during calls that read or reap, so a query shows the state of the last read. Both ways
 * of starting prepare argv and environment before fork, and learn of a failed exec through a
 * close-on-exec pipe.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace magcircuit::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// Colours

struct Rgb {
  int r, g, b;
};

// The position is the DOS colour number: bit 0 is blue, bit 1 green, bit 2 red, bit 3 bright.
// Entry 6 is brown, so its green is 0x55 and not 0xAA.
constexpr std::array<Rgb, 16> kVga = {{{0x00, 0x00, 0x00},
                                       {0x00, 0x00, 0xAA},
                                       {0x00, 0xAA, 0x00},
                                       {0x00, 0xAA, 0xAA},
                                       {0xAA, 0x00, 0x00},
                                       {0xAA, 0x00, 0xAA},
                                       {0xAA, 0x55, 0x00},
                                       {0xAA, 0xAA, 0xAA},
                                       {0x55, 0x55, 0x55},
                                       {0x55, 0x55, 0xFF},
                                       {0x55, 0xFF, 0x55},
                                       {0x55, 0xFF, 0xFF},
                                       {0xFF, 0x55, 0x55},
                                       {0xFF, 0x55, 0xFF},
                                       {0xFF, 0xFF, 0x55},
                                       {0xFF, 0xFF, 0xFF}}};

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to DOS colour order.
constexpr std::array<int, 8> kDosOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour of a 256-colour index 16..255 in the xterm palette.
Rgb xtermRgb(int index) {
  // The last 24 indexes are a grey ramp: 232 gives level 8 and 255 gives 238.
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  // The rest is a 6x6x6 cube with red as the highest digit. Index 208 gives i = 192, digits 5, 2,
  // 0, and so the colour 255, 135, 0.
  constexpr std::array<int, 6> kCube = {0, 95, 135, 175, 215, 255};
  const int i = index - 16;
  return {kCube[i / 36], kCube[(i / 6) % 6], kCube[i % 6]};
}

// Picks the smallest squared distance. The comparison is strict, so a tie keeps the lower number:
// 255, 135, 0 is 9725 away from both 6 and 12, and 6 is returned.
int nearestVga(Rgb c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = c.r - kVga[i].r, dg = c.g - kVga[i].g, db = c.b - kVga[i].b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// The default flag must be tested first, because libvterm stores a default colour with an ordinary
// value beside the flag. Indexed colours are translated by number, while RGB colours need an exact
// palette match.
int dosColourOf(const VTermColor& colour, bool isDefault) {
  if (isDefault) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return dosColourFromIndex(colour.indexed.idx);
  return dosColourFromRgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// ---------------------------------------------------------------------------
// DEC private modes (cursor, alternate screen) read straight off the byte
// stream: the emulator does not know mode 47, and one place for both modes
// keeps their order of events exact.
class DecModeTracker {
 public:
  // The state outlives the call, so a sequence split between two reads is still recognised.
  void feed(std::string_view bytes) {
    for (const char c : bytes) step(static_cast<unsigned char>(c));
  }
  bool cursorVisible = true;
  bool altScreen = false;

 private:
  enum class State { Ground, Escape, Csi };

  void step(unsigned char c) {
    switch (state_) {
      case State::Ground:
        if (c == 0x1B) state_ = State::Escape;
        break;
      case State::Escape:
        if (c == '[') {
          state_ = State::Csi;
          params_.clear();
        } else {
          // Assigning a fresh tracker puts both modes back to their initial values; the next line
          // then settles the state.
          if (c == 'c') *this = DecModeTracker{};  // full reset
          // An ESC here starts a new sequence, so ESC ESC [ is still read as the start of a CSI.
          state_ = c == 0x1B ? State::Escape : State::Ground;
        }
        break;
      case State::Csi:
        // Bytes 0x20 to 0x3F are parameters and intermediates, and anything else ends the
        // sequence. ESC [ ? 25 l collects "?25" and then calls apply(false).
        if (c >= 0x20 && c <= 0x3F) {
          // Bytes past 64 are dropped, which bounds the memory, but the sequence is still followed
          // to its end.
          if (params_.size() < 64) params_ += static_cast<char>(c);
        } else {
          if (c == 'h' || c == 'l') apply(c == 'h');
          state_ = c == 0x1B ? State::Escape : State::Ground;
        }
        break;
    }
  }

  // Without a leading '?' these are not private modes and are ignored. One sequence can name
  // several: "?1049;25" with 'h' turns on the alternate screen and shows the cursor.
  void apply(bool set) {
    if (params_.empty() || params_[0] != '?') return;
    std::istringstream in(params_.substr(1));
    std::string number;
    while (std::getline(in, number, ';')) {
      if (number == "25") cursorVisible = set;
      if (number == "47" || number == "1047" || number == "1049") altScreen = set;
    }
  }

  State state_ = State::Ground;
  std::string params_;
};

}  // namespace

// Only an exact match counts, unlike the rounding done for palette indexes, so an RGB colour
// slightly off the palette shows up as kOffPalette.
int dosColourFromRgb(int red, int green, int blue) {
  for (int i = 0; i < 16; ++i) {
    if (kVga[i].r == red && kVga[i].g == green && kVga[i].b == blue) return i;
  }
  return kOffPalette;
}

// ANSI red, index 1, becomes 4, and its bright form, index 9, becomes 8 + 4 = 12. From 16 on the
// nearest of the sixteen colours is taken. The index must lie in 0..255.
int dosColourFromIndex(int index) {
  if (index < 8) return kDosOfAnsi[index];
  if (index < 16) return 8 + kDosOfAnsi[index - 8];
  return nearestVga(xtermRgb(index));
}

// Packs the DOS attribute byte: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
// Foreground 14 on background 1 is 0x1E, or 0x9E when blinking. A bright background has no room
// beside the blink bit, so it gives -1 like any other colour out of range.
int CellView::attr() const {
  if (fg < 0 || fg > 15 || bg < 0 || bg > 7) return -1;
  return fg | (bg << 4) | (blink ? 0x80 : 0);
}

std::ostream& operator<<(std::ostream& os, const CellView& cell) {
  os << "'" << cell.ch << "' fg " << cell.fg << " bg " << cell.bg;
  if (cell.bold) os << " bold";
  if (cell.blink) os << " blink";
  if (cell.reverse) os << " reverse";
  if (cell.underline) os << " underline";
  return os;
}

// ---------------------------------------------------------------------------
// TermScreen

struct TermScreen::Impl {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  // libvterm keeps a pointer to this table and not a copy, so the table has to live as long as the
  // terminal.
  VTermScreenCallbacks callbacks{};
  DecModeTracker modes;
  // What the emulator wants to say back to the program, such as answers to queries, held until
  // takeReplies collects it.
  std::string replies;
  int bells = 0;

  static int onBell(void* user) {
    ++static_cast<Impl*>(user)->bells;
    // Nonzero tells libvterm that the event was handled.
    return 1;
  }
  static void onOutput(const char* s, size_t len, void* user) {
    static_cast<Impl*>(user)->replies.append(s, len);
  }
};

// The callbacks receive the address of the Impl, which is on the heap and so keeps its place for
// the life of the terminal.
TermScreen::TermScreen(int cols, int rows) : impl_(std::make_unique<Impl>()) {
  // libvterm takes rows before columns, the reverse of this class.
  impl_->vt = vterm_new(rows, cols);
  vterm_set_utf8(impl_->vt, 1);
  vterm_output_set_callback(impl_->vt, &Impl::onOutput, impl_.get());
  impl_->screen = vterm_obtain_screen(impl_->vt);
  impl_->callbacks.bell = &Impl::onBell;
  vterm_screen_set_callbacks(impl_->screen, &impl_->callbacks, impl_.get());
  // Without this libvterm keeps no second buffer, and switching to the alternate screen would not
  // swap the contents.
  vterm_screen_enable_altscreen(impl_->screen, 1);
  // libvterm wants a reset before first use; the 1 asks for a hard one.
  vterm_screen_reset(impl_->screen, 1);
}

TermScreen::~TermScreen() {
  // This frees the screen layer too, so impl_->screen needs no call of its own.
  vterm_free(impl_->vt);
}

// Tracker and emulator get the same bytes in the same call, so the modes and the cells describe
// the same moment.
void TermScreen::feed(std::string_view bytes) {
  impl_->modes.feed(bytes);
  vterm_input_write(impl_->vt, bytes.data(), bytes.size());
  vterm_screen_flush_damage(impl_->screen);
}

void TermScreen::resize(int cols, int rows) {
  vterm_set_size(impl_->vt, rows, cols);
}

std::string TermScreen::takeReplies() {
  // The buffer is left empty, so no reply is handed out twice.
  return std::exchange(impl_->replies, {});
}

int TermScreen::cols() const {
  int rows = 0, cols = 0;
  vterm_get_size(impl_->vt, &rows, &cols);
  return cols;
}

int TermScreen::rows() const {
  int rows = 0, cols = 0;
  vterm_get_size(impl_->vt, &rows, &cols);
  return rows;
}

CellView TermScreen::cellAt(int row, int col) const {
  CellView view;
  VTermScreenCell cell{};
  if (row < 1 || row > rows() || col < 1 || col > cols()) {
    // Outside the screen the text is empty and not a space, which tells such a cell from a blank
    // one.
    view.ch = "";
    return view;
  }
  vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, col - 1}, &cell);
  // The emulator's own UTF-8 of the cell; an erased cell gives none.
  char text[VTERM_MAX_CHARS_PER_CELL * 4];
  // The end row and end column are exclusive: row 3, column 5 becomes {2, 3, 4, 5}, a single cell.
  const VTermRect rect{row - 1, row, col - 1, col};
  const std::size_t length = vterm_screen_get_text(impl_->screen, text, sizeof text, rect);
  // An erased cell reads as a space, so the later columns of a row text keep their places.
  view.ch = length == 0 ? std::string(" ") : std::string(text, length);
  view.bold = cell.attrs.bold;
  view.blink = cell.attrs.blink;
  view.reverse = cell.attrs.reverse;
  view.underline = cell.attrs.underline != 0;
  view.fg = dosColourOf(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  view.bg = dosColourOf(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  const bool lowIndexed = VTERM_COLOR_IS_INDEXED(&cell.fg) && cell.fg.indexed.idx < 8;
  // Bold brightens the eight basic colours: bold ANSI red is 4 + 8 = 12. The default colour is
  // left out, since adding 8 to its marker would turn it into some other number.
  if (view.bold && lowIndexed && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) view.fg += 8;
  // The swap must follow the brightening. A bold reversed cell then has its bright colour as
  // background, for which attr() gives -1.
  if (view.reverse) std::swap(view.fg, view.bg);
  return view;
}

// A last of 0 means the right edge. The result is UTF-8, so a byte offset in it is not a column
// number.
std::string TermScreen::rowText(int row, int first, int last) const {
  if (last == 0) last = cols();
  std::string text;
  for (int col = first; col <= last; ++col) text += cellAt(row, col).ch;
  return text;
}

// Searches row by row from the top, so text that wraps onto the next row is not found. An empty
// text counts as not found.
std::optional<std::pair<int, int>> TermScreen::find(std::string_view text) const {
  if (text.empty()) return std::nullopt;
  for (int row = 1; row <= rows(); ++row) {
    std::string line;
    std::vector<std::size_t> starts;  // byte offset of each column in line
    for (int col = 1; col <= cols(); ++col) {
      starts.push_back(line.size());
      line += cellAt(row, col).ch;
    }
    const std::size_t at = line.find(text);
    if (at == std::string::npos) continue;
    // Turns the byte offset into a column counted from 1. If column 1 holds a three-byte
    // character, starts is 0, 3, 4; a match at byte 3 gives the upper bound at index 2, which is
    // column 2.
    const auto col = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin();
    return std::pair<int, int>{row, static_cast<int>(col)};
  }
  return std::nullopt;
}

// Stops at the first cell that differs and describes it in where, which is left untouched when all
// match. An attr of -1 matches cells whose colours form no attribute byte.
bool TermScreen::rowAttrIs(int row, int first, int last, int attr, std::string* where) const {
  if (last == 0) last = cols();
  for (int col = first; col <= last; ++col) {
    const CellView cell = cellAt(row, col);
    if (cell.attr() != attr) {
      if (where) {
        std::ostringstream out;
        out << "row " << row << " col " << col << ": " << cell << " (attr " << cell.attr()
            << ", expected " << attr << ")";
        *where = out.str();
      }
      return false;
    }
  }
  return true;
}

std::string TermScreen::dump() const {
  std::ostringstream out;
  out << "\n";
  for (int row = 1; row <= rows(); ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    out << label << rowText(row) << "|\n";
  }
  return out.str();
}

std::string TermScreen::dumpAttrs(int firstRow, int lastRow) const {
  if (lastRow == 0) lastRow = rows();
  std::ostringstream out;
  out << "\n";
  for (int row = firstRow; row <= lastRow; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "%2d|", row);
    out << label;
    for (int col = 1; col <= cols(); ++col) {
      const int attr = cellAt(row, col).attr();
      char hex[4];
      // A real attribute fits in two digits. For -1 the text is cut to the buffer and not used, as
      // "--" is printed instead.
      std::snprintf(hex, sizeof hex, "%02X", attr);
      out << (attr < 0 ? "--" : hex);
    }
    out << "\n";
  }
  return out.str();
}

bool TermScreen::cursorVisible() const {
  return impl_->modes.cursorVisible;
}
bool TermScreen::altScreenActive() const {
  return impl_->modes.altScreen;
}

// libvterm counts from 0, so both numbers are raised by one.
std::pair<int, int> TermScreen::cursorPos() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
  return {pos.row + 1, pos.col + 1};
}

// Asks for the attributes that the next character written would get, not those of cells already
// drawn. This shows whether the program reset its colours before leaving.
bool TermScreen::penIsDefault() const {
  VTermState* state = vterm_obtain_state(impl_->vt);
  VTermValue value{};
  for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
    vterm_state_get_penattr(state, attr, &value);
    if (value.boolean) return false;
  }
  // Underline is a number (a style) in libvterm, not a boolean, hence its separate test.
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &value);
  if (value.number != 0) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

int TermScreen::bells() const {
  return impl_->bells;
}

// ---------------------------------------------------------------------------
// Starting children

ExitStatus ExitStatus::fromWaitStatus(int status) {
  if (WIFEXITED(status)) return exitedWith(WEXITSTATUS(status));
  // A status that is neither an exit nor a death by signal is reported as signal 0.
  return killedBy(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::ostream& operator<<(std::ostream& os, const ExitStatus& status) {
  if (status.exited) return os << "exit code " << status.code;
  return os << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

std::ostream& operator<<(std::ostream& os, const std::optional<ExitStatus>& status) {
  if (!status) return os << "still running";
  return os << *status;
}

namespace {

// Everything a child needs, built before fork so the child only calls
// async-signal-safe functions.
class Launch {
 public:
  explicit Launch(const RunOptions& options) {
    argvStore_.push_back(options.program);
    argvStore_.insert(argvStore_.end(), options.args.begin(), options.args.end());
    buildEnvironment(options);
    // Pointers are taken only once the store is complete. Growing the vector later could move the
    // strings and leave these dangling.
    for (auto& s : argvStore_) argv_.push_back(s.data());
    argv_.push_back(nullptr);
    for (auto& s : envStore_) envp_.push_back(s.data());
    envp_.push_back(nullptr);
    // Close-on-exec makes the pipe a signal: a successful exec closes the write end, and the
    // parent reads end of file.
    if (pipe2(errorPipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  }
  ~Launch() {
    for (int fd : errorPipe_)
      if (fd >= 0) close(fd);
  }
  // A copy would close the same descriptors twice and point into the strings of the other object.
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  // In the child, once its stdin/stdout/stderr are in place. Never returns.
  [[noreturn]] void exec() {
    // Ignored signals and the signal mask both survive execve, so the child would otherwise
    // inherit those of the test runner. SIGKILL and SIGSTOP cannot be changed.
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Descriptors are marked and not closed here, because the error pipe is still needed if execve
    // fails.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // execve does not search PATH, so the program must be given as a path.
    execve(argv_[0], argv_.data(), envp_.data());
    const int error = errno;
    (void)!write(errorPipe_[1], &error, sizeof error);
    // Unlike exit, this neither runs exit handlers nor flushes stdio buffers copied from the
    // parent.
    _exit(127);
  }

  // In the parent after fork: throws when the child could not exec. The
  // child, ended by then, is left for the caller to reap.
  void confirmExec() {
    // The parent's own write end must go first, or the read below would never see end of file.
    close(errorPipe_[1]);
    errorPipe_[1] = -1;
    int error = 0;
    ssize_t n;
    do {
      // Blocks until the child has either exec'd, which gives 0 bytes, or sent its errno.
      n = read(errorPipe_[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof error)) {
      throw std::runtime_error("cannot run " + std::string(argv_[0]) + ": " + strerror(error));
    }
  }

 private:
  void buildEnvironment(const RunOptions& options) {
    std::map<std::string, std::string> env;
    const char* home = getenv("HOME");
    const char* path = getenv("PATH");
    env["HOME"] = home ? home : "/tmp";
    env["PATH"] = path ? path : "/usr/bin:/bin";
    env["TERM"] = options.term;
    env["LANG"] = "C.UTF-8";
    env["LC_ALL"] = "C.UTF-8";
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    // Order gives the precedence: the caller's values replace the defaults above, and unsetEnv
    // then removes names from either source.
    for (const auto& [name, value] : options.env) env[name] = value;
    for (const auto& name : options.unsetEnv) env.erase(name);
    for (const auto& [name, value] : env) envStore_.push_back(name + "=" + value);
  }

  std::vector<std::string> argvStore_;
  std::vector<std::string> envStore_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
  int errorPipe_[2] = {-1, -1};
};

void setNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Setting -1 makes a second call harmless and lets other code test whether the descriptor is open.
void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads all that is ready on a non-blocking fd; false at its end.
bool readAvailable(int fd, std::string& out, std::size_t& count) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      count += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Drained for now but still open, so the caller keeps the descriptor.
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of file, or EIO once the terminal's other side is gone
  }
}

Ms remainingUntil(Clock::time_point deadline) {
  // Never negative, since poll takes a negative timeout as waiting forever. Fractions are cut, so
  // the last part of a millisecond gives 0.
  return std::max(Ms(0), std::chrono::duration_cast<Ms>(deadline - Clock::now()));
}

void waitBlocking(pid_t pid, int& status) {
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

const char* flagChange(tcflag_t before, tcflag_t now, tcflag_t flag) {
  if ((before & flag) == (now & flag)) return nullptr;
  return (now & flag) ? " on" : " off";
}

}  // namespace

// ---------------------------------------------------------------------------
// PtyProgram

PtyProgram::PtyProgram(const RunOptions& options)
    : screen_(std::make_unique<TermScreen>(options.cols, options.rows)) {
  // The destructor does not run when a constructor throws, so the descriptors and a child already
  // forked have to be released here.
  try {
    start(options);
  } catch (...) {
    release();
    throw;
  }
}

void PtyProgram::start(const RunOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  // slave_ stays open in the parent as well, so termiosNow can still read the modes after the
  // child has ended.
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty failed: ") + strerror(errno));
  }
  // The copies made by dup2 in the child do not carry this flag, so the program keeps only
  // descriptors 0, 1 and 2.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  setNonBlocking(master_);
  // Taken before fork, so the program cannot have changed anything yet.
  tcgetattr(slave_, &termiosBefore_);

  int errPipe[2] = {-1, -1};
  if (options.captureStderr && pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  stderrPipe_ = errPipe[0];
  Launch launch(options);
  pid_ = fork();
  if (pid_ < 0) {
    closeFd(errPipe[1]);
    throw std::runtime_error(std::string("fork failed: ") + strerror(errno));
  }
  if (pid_ == 0) {
    // Only a session leader can take a controlling terminal, so this must precede TIOCSCTTY. It
    // also makes the child lead its own process group, which release relies on to kill helpers.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    dup2(errPipe[1] >= 0 ? errPipe[1] : slave_, STDERR_FILENO);
    launch.exec();
  }
  // With this end left open in the parent, the stderr pipe would never reach its end.
  closeFd(errPipe[1]);
  if (stderrPipe_ >= 0) setNonBlocking(stderrPipe_);
  // If this throws, the constructor's handler reaps the child through release.
  launch.confirmExec();
  // A pidfd becomes readable when the child ends, which wakes poll. If the call fails the value is
  // -1 and readOnce uses short waits instead.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

PtyProgram::~PtyProgram() {
  release();
}

void PtyProgram::release() {
  // A child already reaped is skipped, because its pid may belong to another process by now.
  if (!exit_ && pid_ > 0) {
    ::kill(-pid_, SIGKILL);  // its whole process group, helpers included
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitBlocking(pid_, status);
  }
  closeFd(master_);
  closeFd(slave_);
  closeFd(stderrPipe_);
  closeFd(pidfd_);
}

// The one place where output is taken in: waits up to the given time, then drains terminal and
// stderr and checks for the child's end. Returns the bytes read from both, so 0 can also mean that
// only the child's end woke it.
std::size_t PtyProgram::readOnce(Ms wait) {
  // Without a pidfd the child's end is only seen by asking, so ask often.
  if (pidfd_ < 0 && !exit_) wait = std::min(wait, Ms(10));
  pollfd fds[3];
  nfds_t count = 0;
  const auto add = [&](int fd) {
    if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
  };
  add(master_);
  add(stderrPipe_);
  add(exit_ ? -1 : pidfd_);
  // With nothing left to watch, poll simply sleeps for the given time.
  const int ready = poll(count ? fds : nullptr, count, static_cast<int>(wait.count()));
  std::size_t bytes = 0;
  if (ready <= 0) {
    if (pidfd_ < 0) reap(WNOHANG);
    return 0;
  }
  if (master_ >= 0) {
    std::string chunk;
    const bool open = readAvailable(master_, chunk, bytes);
    if (!chunk.empty()) {
      raw_ += chunk;
      screen_->feed(chunk);
      // Answered at once, because a program that asked may be waiting. send can call readOnce
      // again when input is full; this chunk is already stored and drawn by then, so output stays
      // in order.
      const std::string replies = screen_->takeReplies();
      if (!replies.empty()) send(replies);
    }
    // EIO: the terminal's other side is gone; keep the fd for nothing more.
    if (!open) closeFd(master_);
  }
  if (stderrPipe_ >= 0 && !readAvailable(stderrPipe_, stderr_, bytes)) closeFd(stderrPipe_);
  reap(WNOHANG);
  return bytes;
}

// The status can be collected from the kernel only once, so it is kept in exit_ and later calls
// answer from there.
bool PtyProgram::reap(int options) {
  if (exit_) return true;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, options);
  } while (got < 0 && errno == EINTR);
  // With WNOHANG, 0 means that the child is still running; -1 is an error.
  if (got != pid_) return false;
  exit_ = ExitStatus::fromWaitStatus(status);
  // An ended child's pidfd stays readable and would make every later poll return at once.
  closeFd(pidfd_);
  return true;
}

// Writes may be partial, so it loops until all is sent. It throws when the input stays full past
// the deadline, but returns quietly on other errors.
void PtyProgram::send(std::string_view bytes) {
  const auto deadline = Clock::now() + kDefaultTimeout;
  while (!bytes.empty()) {
    if (master_ < 0) return;  // the terminal was closed: nothing to type into
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return;
    if (Clock::now() >= deadline) throw std::runtime_error("the program reads no more input");
    // Reading here also avoids a deadlock: a program blocked on writing its output would never get
    // to its input.
    readOnce(Ms(5));  // input is full: let the program drain it
  }
}

// Reads at least once, even for a duration of 0.
void PtyProgram::pump(Ms duration) {
  const auto deadline = Clock::now() + duration;
  do {
    readOnce(remainingUntil(deadline));
  } while (Clock::now() < deadline);
}

// The predicate is tested before any reading, so a state already reached returns at once, and a
// timeout of 0 judges only what has been read so far.
bool PtyProgram::waitUntil(const std::function<bool(const TermScreen&)>& predicate, Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!predicate(*screen_)) {
    if (Clock::now() >= deadline) return false;
    readOnce(remainingUntil(deadline));
  }
  return true;
}

bool PtyProgram::waitForText(int row, std::string_view text, Ms timeout) {
  return waitUntil(
      [&](const TermScreen& s) { return s.rowText(row).find(text) != std::string::npos; }, timeout);
}

bool PtyProgram::waitForScreenText(std::string_view text, Ms timeout) {
  return waitUntil([&](const TermScreen& s) { return s.find(text).has_value(); }, timeout);
}

// Waits for a pause in the output. The start of the call counts as the last output, so success
// takes at least the quiet time. Captured stderr counts as output too.
bool PtyProgram::settle(Ms quiet, Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  auto lastOutput = Clock::now();
  for (;;) {
    const auto now = Clock::now();
    if (now - lastOutput >= quiet) return true;
    if (now >= deadline) return false;
    const auto quietEnds = std::chrono::duration_cast<Ms>(lastOutput + quiet - now);
    // The extra millisecond makes up for the fraction cut off by the cast; without it the loop
    // would spin on waits of 0.
    if (readOnce(std::min(quietEnds, remainingUntil(deadline)) + Ms(1)) > 0) {
      lastOutput = Clock::now();
    }
  }
}

void PtyProgram::resize(int cols, int rows) {
  readOnce(Ms(0));  // what was drawn for the old size is read at the old size
  // The emulator changes size before the ioctl, which sends SIGWINCH, so the redraw lands on a
  // screen of the new size.
  screen_->resize(cols, rows);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_ >= 0 ? master_ : slave_, TIOCSWINSZ, &size);
}

void PtyProgram::kill(int sig) {
  // Reaping first keeps the signal from going to a pid that has already been collected.
  if (!reap(WNOHANG)) ::kill(pid_, sig);
}

// Closing the master hangs up the terminal. Pending output is read first, as it can't be read
// afterwards.
void PtyProgram::closeMaster() {
  readOnce(Ms(0));
  closeFd(master_);
}

// Keeps reading while it waits, so a program with much to print is not stuck on a full terminal.
// An empty result means it was still running at the timeout.
std::optional<ExitStatus> PtyProgram::waitExit(Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!reap(WNOHANG) && Clock::now() < deadline) readOnce(remainingUntil(deadline));
  if (exit_) {
    // What it wrote just before the end is still in the terminal's buffer.
    while (readOnce(Ms(0)) > 0) {
    }
  }
  return exit_;
}

bool PtyProgram::running() {
  return !reap(WNOHANG);
}

std::optional<termios> PtyProgram::termiosNow() const {
  termios now{};
  if (tcgetattr(slave_, &now) != 0) return std::nullopt;
  return now;
}

// Names each changed flag, as in "ECHO off; ICANON off; ". The broad comparison further down runs
// only if none of these differ. An empty string means that the modes are back.
std::string PtyProgram::termiosRestoreFault() const {
  const std::optional<termios> now = termiosNow();
  if (!now) return "the terminal's modes cannot be read (was it closed?)";
  const termios& before = termiosBefore_;
  std::string fault;
  const auto check = [&](tcflag_t was, tcflag_t is, tcflag_t flag, const char* name) {
    if (const char* change = flagChange(was, is, flag)) fault += std::string(name) + change + "; ";
  };
  check(before.c_lflag, now->c_lflag, ECHO, "ECHO");
  check(before.c_lflag, now->c_lflag, ICANON, "ICANON");
  check(before.c_lflag, now->c_lflag, ISIG, "ISIG");
  check(before.c_lflag, now->c_lflag, IEXTEN, "IEXTEN");
  check(before.c_iflag, now->c_iflag, ICRNL, "ICRNL");
  check(before.c_iflag, now->c_iflag, IXON, "IXON");
  check(before.c_oflag, now->c_oflag, OPOST, "OPOST");
  if (fault.empty()) {
    // The kernel may set PENDIN on its own; every other bit must be back.
    const bool same = before.c_iflag == now->c_iflag && before.c_oflag == now->c_oflag &&
                      before.c_cflag == now->c_cflag &&
                      (before.c_lflag & ~PENDIN) == (now->c_lflag & ~PENDIN) &&
                      std::memcmp(before.c_cc, now->c_cc, sizeof before.c_cc) == 0;
    if (!same) fault = "other terminal modes differ from before the start; ";
  }
  return fault;
}

std::string PtyProgram::screenRestoreFault() const {
  std::string fault;
  if (screen_->altScreenActive()) fault += "still on the alternate screen; ";
  if (!screen_->cursorVisible()) fault += "cursor hidden; ";
  if (!screen_->penIsDefault()) fault += "attributes not reset; ";
  return fault;
}

// Empty only when both screen and modes are restored.
std::string PtyProgram::terminalRestoreFault() const {
  return screenRestoreFault() + termiosRestoreFault();
}

// ---------------------------------------------------------------------------
// Without a terminal

PipeRun runWithoutTerminal(const RunOptions& options, Ms timeout) {
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    throw std::runtime_error("pipe2 failed");
  }
  // Input from here is at its end at once, so a program that reads stdin does not wait.
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  Launch launch(options);
  const pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], devNull}) close(fd);
    throw std::runtime_error(std::string("fork failed: ") + strerror(errno));
  }
  if (pid == 0) {
    setsid();  // no controlling terminal either
    dup2(devNull, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    launch.exec();
  }
  close(devNull);
  // The parent's write ends must be closed, or the reads below would never reach end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  setNonBlocking(outPipe[0]);
  setNonBlocking(errPipe[0]);
  try {
    launch.confirmExec();
  } catch (...) {
    int status = 0;
    // The failed child is already on its way out, so this wait is short.
    waitBlocking(pid, status);
    close(outPipe[0]);
    close(errPipe[0]);
    throw;
  }

  PipeRun run;
  const auto deadline = Clock::now() + timeout;
  int out = outPipe[0], err = errPipe[0];
  // Both streams are read together, so the child cannot block on one full pipe while the other is
  // awaited. Any helper holding a write end keeps the loop going until the deadline.
  while ((out >= 0 || err >= 0) && Clock::now() < deadline) {
    // poll ignores negative descriptors, so a stream already closed can keep its slot.
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(remainingUntil(deadline).count())) <= 0) continue;
    std::size_t ignored = 0;
    if (out >= 0 && !readAvailable(out, run.out, ignored)) closeFd(out);
    if (err >= 0 && !readAvailable(err, run.err, ignored)) closeFd(err);
  }
  closeFd(out);
  closeFd(err);
  int status = 0;
  pid_t got = 0;
  // Closed pipes do not mean that the child has ended, so it is asked every 5 ms. If the deadline
  // comes first, got stays 0 and the child is killed below.
  while (Clock::now() < deadline && (got = waitpid(pid, &status, WNOHANG)) == 0) {
    poll(nullptr, 0, 5);
  }
  if (got == pid) {
    run.status = ExitStatus::fromWaitStatus(status);
  } else {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    // This status is not stored, so a run ended by the timeout is not reported as a death by
    // signal.
    waitBlocking(pid, status);
  }
  return run;
}

}  // namespace magcircuit::e2e
