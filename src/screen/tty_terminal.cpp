/*
 * Runs a real terminal through stdin and stdout. The constructor sets up the signal pipe and
 * handlers, saves the input modes and switches to the alternate screen; restore undoes the modes
 * and the screen once. present sends the cells that differ from the last picture, and takeKeys
 * passes waiting bytes to the decoder. A stop signal travels as a byte through the pipe to
 * waitForInput, which throws it as TerminalEnd outside the handler.
 */
#include "screen/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "screen/cp866.h"
#include "screen/keydecoder.h"

namespace magcircuit {
namespace {

// Global because a signal handler receives nothing but the signal number. -1 means there is no
// pipe.
int gSignalPipe[2] = {-1, -1};
termios gSavedTermios{};
bool gTermiosSaved = false;

// Alternate screen on, cursor hidden, colours reset, screen cleared. kLeaveSequence resets the
// colours, shows the cursor and returns to the normal screen.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// Does no more than a handler may: write is allowed there, and errno is put back because the
// interrupted code may be about to test it.
void onSignal(int sig) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(sig);
  if (gSignalPipe[1] >= 0) (void)!write(gSignalPipe[1], &byte, 1);
  errno = saved;
}

void writeAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

// DOS colour order to ANSI colour order.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The low four bits are the text colour, the next three the background, the top bit blinking. For
// 0x1E the text is 14, giving 90 + 3 = 93, and the background 1, giving 40 + 4 = 44. The leading 0
// clears what the previous cell set, blinking included.
std::string sgrFor(std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  std::string s = "\x1b[0;";
  s += std::to_string(fg >= 8 ? 90 + kAnsiOf[fg - 8] : 30 + kAnsiOf[fg]);
  s += ';';
  s += std::to_string(40 + kAnsiOf[bg]);
  if (attr & 0x80) s += ";5";
  s += 'm';
  return s;
}

// Three bytes are the longest form here, enough up to U+FFFF: U+2500 becomes E2 94 80.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

struct TtyTerminal::State {
  // A string_view must not be built from a null pointer, hence the fallback when TERM is unset.
  KeyDecoder decoder{flavorFromTerm(getenv("TERM") ? getenv("TERM") : "")};
  // The picture last sent; empty until the first present, which therefore draws every cell.
  std::optional<Screen> shown;
  bool restored = false;
};

TtyTerminal::TtyTerminal() : state_(std::make_unique<State>()) {
  // The pipe comes before the handlers that write to it. Non-blocking ends keep a full pipe from
  // stalling the handler.
  if (pipe(gSignalPipe) == 0) {
    fcntl(gSignalPipe[0], F_SETFL, O_NONBLOCK);
    fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
  }
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);

  if (tcgetattr(STDIN_FILENO, &gSavedTermios) == 0) {
    gTermiosSaved = true;
    termios raw = gSavedTermios;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // ISIG is not cleared, so Ctrl+C still arrives as a signal if the terminal had it on.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  }
  writeAll(kEnterSequence);
}

TtyTerminal::~TtyTerminal() { restore(); }

void TtyTerminal::restore() {
  if (state_->restored) return;
  // Set first, so the destructor does nothing after an explicit restore.
  state_->restored = true;
  writeAll(kLeaveSequence);
  if (gTermiosSaved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTermios);
}

void TtyTerminal::present(const Screen& screen) {
  std::string out;
  // No attribute equals -1, so the first cell sent always brings its colours; later ones do so
  // only on a change.
  int lastAttr = -1;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const Cell& cell = screen.at(row, col);
      if (state_->shown && state_->shown->at(row, col) == cell) continue;
      out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
      if (cell.attr != lastAttr) {
        out += sgrFor(cell.attr);
        lastAttr = cell.attr;
      }
      appendUtf8(out, cp866ToUnicode(cell.ch));
    }
  }
  state_->shown = screen;
  if (!out.empty()) writeAll(out);
}

void TtyTerminal::takeKeys(std::vector<Key>& out) {
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      state_->decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                           KeyDecoder::Clock::now(), out);
      continue;
    }
    // With VMIN and VTIME at 0, a result of 0 means no more bytes are waiting. Only an interrupted
    // read is tried again.
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return;
    if (n < 0 && errno == EAGAIN) return;
  }
}

void TtyTerminal::waitForInput() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
  const int ready = ::poll(fds, 2, -1);
  // A signal can interrupt the poll itself; its byte stays in the pipe for the next call.
  if (ready <= 0) return;
  // Looked at before the hang-up, so the signal number is reported when both are present.
  if (fds[1].revents & POLLIN) {
    unsigned char sig = 0;
    if (::read(gSignalPipe[0], &sig, 1) == 1) throw TerminalEnd{sig};
  }
  if (fds[0].revents & (POLLHUP | POLLERR)) throw TerminalEnd{0};
}

void TtyTerminal::beep() { writeAll("\a"); }

void TtyTerminal::pause(std::chrono::milliseconds duration) {
  ::poll(nullptr, 0, static_cast<int>(duration.count()));
}

}  // namespace magcircuit
