#include "terminal/unix/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "screen/cp866.h"
#include "terminal/charset.h"
#include "terminal/renderer.h"
#include "terminal/term_names.h"
#include "terminal/tone_queue.h"
#include "terminal/unix/alsa_output.h"
#include "terminal/unix/keydecoder.h"
#include "terminal/unix/signals.h"
#include "terminal/unix/tty_io.h"

namespace magcircuit {
namespace {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(250);

// Alternate screen on, cursor hidden.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?25l";
// Colours reset, cursor shown, main screen back.
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?1049l";
// The Linux console has no alternate screen: it is cleared instead, so the
// program's last screen does not stay under the shell. (An emulator that
// claims to be the console but has one leaves it too.)
constexpr std::string_view kLeaveLinuxConsole = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";
// The console bell as the beep (800 Hz, 247 ms), and back to its defaults.
constexpr std::string_view kLinuxBellSetup = "\x1b[10;800]\x1b[11;247]";
constexpr std::string_view kLinuxBellDefaults = "\x1b[10]\x1b[11]";

std::string_view envOr(const char* name, std::string_view fallback = {}) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : fallback;
}

std::optional<TimePoint> earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// Milliseconds for poll(), rounded up so that a wake never comes early and
// turns into a spin; -1 (no timeout) when nothing is due.
int pollTimeout(std::optional<TimePoint> due) {
  if (!due) return -1;
  const auto left = *due - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::min<long long>(ms, 60'000));
}

}  // namespace

struct TtyTerminal::State {
  State();

  void enter();
  void armRestore();
  void leave();
  std::string leaveBytes() const;
  // Sends bytes; an ending signal that arrives while the terminal takes no
  // output ends the wait (TerminalEnd) unless `whileLeaving`.
  void send(std::string_view bytes, bool whileLeaving = false);
  void takeSignals(std::vector<int>& into);
  void sendFrame(const std::string& bytes);
  void readInput();
  void expireDecoder(TimePoint now);
  void handleSignals();
  void runTimers(TimePoint now);
  std::optional<TimePoint> nextTimer() const;
  void waitOnce(std::optional<TimePoint> until, bool readKeys);
  void sleepUntil(TimePoint until);
  void ringDueBell(TimePoint now);

  const int in = STDIN_FILENO;
  // The terminal's output through a descriptor of the program's own: it is
  // made non-blocking, which must not reach the shell's descriptors.
  int out;
  const bool linuxConsole;
  OutputCharset charset;
  Renderer renderer;
  KeyDecoder decoder;
  std::vector<Key> keys;  // decoded, not yet taken

  ToneQueue tones;
  std::unique_ptr<AlsaTones> alsa;
  bool consoleBell = false;  // the Linux console's bell is set to the beep

  termios saved{};
  bool haveSaved = false;
  int savedOutFlags = -1;
  std::vector<int> deferredSignals;  // caught while a frame was being sent
  bool active = false;               // raw modes and the alternate screen are on
  bool gone = false;                 // the terminal hung up or stopped taking output
  bool restored = false;
  std::optional<TimePoint> nextBlink;
};

TtyTerminal::State::State()
    : out(ownTerminalDescriptor(STDOUT_FILENO)),
      linuxConsole(isLinuxConsoleTerm(envOr("TERM"))),
      charset(OutputCharset::fromLocale()),
      renderer(colorModeFor(envOr("TERM"), envOr("COLORTERM")), charset, terminalSize(out)),
      decoder(flavorFromTerm(envOr("TERM"))) {}

void TtyTerminal::State::enter() {
  if (haveSaved) {
    const termios raw = rawModes(saved);
    ::tcsetattr(in, TCSANOW, &raw);
  }
  std::string enterBytes(kEnterScreen);
  if (consoleBell) enterBytes += kLinuxBellSetup;
  // Output never blocks the program: a terminal that stops reading must not
  // keep an ending signal from ending it.
  if (savedOutFlags < 0) savedOutFlags = ::fcntl(out, F_GETFL);
  if (savedOutFlags >= 0) ::fcntl(out, F_SETFL, savedOutFlags | O_NONBLOCK);
  armRestore();
  active = true;
  send(enterBytes);
}

// What a fatal signal sends: the same as a normal end.
void TtyTerminal::State::armRestore() {
  if (haveSaved) signals::armEmergencyRestore(in, out, leaveBytes(), saved, savedOutFlags);
}

std::string TtyTerminal::State::leaveBytes() const {
  std::string bytes(linuxConsole ? kLeaveLinuxConsole : kLeaveScreen);
  if (consoleBell) bytes += kLinuxBellDefaults;
  return bytes;
}

void TtyTerminal::State::leave() {
  if (!active) return;
  active = false;
  send(leaveBytes(), true);
  if (savedOutFlags >= 0) ::fcntl(out, F_SETFL, savedOutFlags);
  if (haveSaved) ::tcsetattr(in, TCSANOW, &saved);
  signals::disarmEmergencyRestore();
}

void TtyTerminal::State::send(std::string_view bytes, bool whileLeaving) {
  while (!bytes.empty() && !gone) {
    std::size_t written = 0;
    const int wakeFd = whileLeaving ? -1 : signals::pipeFd();
    const WriteResult result = writeWatching(out, bytes, wakeFd, written);
    bytes.remove_prefix(written);
    if (result == WriteResult::Gone) gone = true;
    if (result != WriteResult::Interrupted) continue;
    // Ending signals end the program now; the others wait for the next pass.
    std::vector<int> caught = signals::takeCaught();
    for (int sig : caught) {
      if (signals::isEnding(sig)) throw TerminalEnd{sig};
    }
    deferredSignals.insert(deferredSignals.end(), caught.begin(), caught.end());
  }
}

void TtyTerminal::State::takeSignals(std::vector<int>& into) {
  into = std::move(deferredSignals);
  deferredSignals.clear();
  const std::vector<int> caught = signals::takeCaught();
  into.insert(into.end(), caught.begin(), caught.end());
}

void TtyTerminal::State::sendFrame(const std::string& bytes) {
  send(bytes);
  if (!renderer.blinking()) {
    nextBlink.reset();
  } else if (!nextBlink) {
    nextBlink = Clock::now() + kBlinkHalfPeriod;
  }
}

void TtyTerminal::State::readInput() {
  char buffer[4096];
  for (;;) {
    pollfd p{in, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    if (!(p.revents & POLLIN)) {
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) gone = true;
      return;
    }
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {  // readable yet nothing to read, or EIO: the terminal is gone
      gone = true;
      return;
    }
    decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)), Clock::now(), keys);
    // Typed at a screen that cannot be seen: not meant for the program.
    if (renderer.tooSmall()) keys.clear();
  }
}

void TtyTerminal::State::expireDecoder(TimePoint now) {
  const auto due = decoder.deadline();
  if (!due || *due > now) return;
  decoder.expire(now, keys);
  if (renderer.tooSmall()) keys.clear();
}

void TtyTerminal::State::handleSignals() {
  bool repaint = false;
  bool resized = false;
  std::vector<int> caught;
  for (takeSignals(caught); !caught.empty(); takeSignals(caught)) {
    for (int sig : caught) {
      if (signals::isEnding(sig)) throw TerminalEnd{sig};
    }
    const auto has = [&caught](int sig) {
      return std::find(caught.begin(), caught.end(), sig) != caught.end();
    };
    if (has(SIGTSTP)) {
      leave();
      signals::stopSelf();  // back here after fg; its SIGCONT comes in the next pass
    }
    if (has(SIGTSTP) || has(SIGCONT)) repaint = true;
    if (has(SIGWINCH)) resized = true;
  }
  if (repaint) {
    // Entered once, after the SIGCONT of a stop has been read too. Left
    // first: a stop sent from outside (SIGSTOP) gives no SIGTSTP, and
    // entering the alternate screen twice would save the program's own
    // cursor and colours as the ones to go back to.
    leave();
    enter();
    sendFrame(renderer.repaint(terminalSize(out)));
  } else if (resized) {
    sendFrame(renderer.resize(terminalSize(out)));
  }
}

std::optional<TimePoint> TtyTerminal::State::nextTimer() const {
  std::optional<TimePoint> due = earliest(decoder.deadline(), nextBlink);
  if (!alsa) due = earliest(due, tones.nextStart());
  return due;
}

void TtyTerminal::State::runTimers(TimePoint now) {
  expireDecoder(now);
  if (nextBlink && *nextBlink <= now) {
    send(renderer.toggleBlink());
    // Steady steps; after a long busy spell the next toggle is a full step away.
    nextBlink = std::max(*nextBlink + kBlinkHalfPeriod, now + kBlinkHalfPeriod / 2);
  }
  if (!alsa) ringDueBell(now);
}

void TtyTerminal::State::ringDueBell(TimePoint now) {
  // One bell per tone at the tone's start; the bell stands for the whole tone.
  if (tones.takeStarted(now) > 0) send("\a");
}

// One sleep in poll() until input (when keys are read), a signal, a timer or
// `until`, and what they bring.
void TtyTerminal::State::waitOnce(std::optional<TimePoint> until, bool readKeys) {
  if (gone) throw TerminalEnd{0};
  if (!deferredSignals.empty()) handleSignals();
  // Without reading keys the terminal is watched only for a hang-up.
  pollfd fds[2] = {{in, static_cast<short>(readKeys ? POLLIN : 0), 0},
                   {signals::pipeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, 2, pollTimeout(earliest(until, nextTimer())));
  if (ready < 0 && errno != EINTR) gone = true;
  if (fds[1].revents & POLLIN) handleSignals();
  if (readKeys && fds[0].revents != 0) {
    readInput();
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    gone = true;
  }
  runTimers(Clock::now());
}

void TtyTerminal::State::sleepUntil(TimePoint until) {
  while (Clock::now() < until) waitOnce(until, false);
  if (gone) throw TerminalEnd{0};
}

TtyTerminal::TtyTerminal() : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.haveSaved = ::tcgetattr(s.in, &s.saved) == 0;
  signals::install();
  try {
    s.enter();
    // Opened on the alternate screen: whatever the sound library might print
    // there is wiped by the first frame.
    if (envOr("SSH_CONNECTION").empty()) s.alsa = AlsaTones::open();
    if (!s.alsa && s.linuxConsole) {
      s.consoleBell = true;
      s.send(kLinuxBellSetup);
      s.armRestore();  // the bell's reset joins the restore
    }
  } catch (...) {
    // An ending signal while the first bytes wait for a terminal that does
    // not read: no destructor will run, so give the terminal back here.
    restore();
    throw;
  }
  if (s.linuxConsole) {
    if (auto probe = linuxModifierProbe(s.in)) s.decoder.setModifierProbe(std::move(probe));
  }
  if (auto table = singleByteInput(localeCodeset())) s.decoder.setSingleByteInput(*table);
}

TtyTerminal::~TtyTerminal() {
  restore();
}

void TtyTerminal::restore() {
  State& s = *state_;
  if (s.restored) return;
  s.restored = true;
  if (s.alsa) s.alsa->finish();
  s.leave();
  signals::uninstall();
  if (s.out != STDOUT_FILENO) {
    ::close(s.out);
    s.out = STDOUT_FILENO;
  }
}

std::string TtyTerminal::localText(std::string_view utf8) const {
  if (state_->charset.isUtf8()) return std::string(utf8);
  return state_->charset.convert(cp(utf8));
}

void TtyTerminal::present(const Screen& screen) {
  if (!state_->active) return;
  state_->sendFrame(state_->renderer.render(screen));
}

void TtyTerminal::takeKeys(std::vector<Key>& out) {
  State& s = *state_;
  if (!s.gone) s.readInput();
  s.expireDecoder(Clock::now());
  for (Key& key : s.keys) out.push_back(std::move(key));
  s.keys.clear();
}

void TtyTerminal::waitForInput() {
  State& s = *state_;
  while (s.keys.empty()) s.waitOnce(std::nullopt, true);
}

void TtyTerminal::beep() {
  State& s = *state_;
  if (s.tones.full(Clock::now())) s.sleepUntil(s.tones.placeFreeAt(Clock::now()));
  s.tones.push(Clock::now());
  if (s.alsa) {
    s.alsa->play();
  } else {
    s.ringDueBell(Clock::now());
  }
}

void TtyTerminal::pause(std::chrono::milliseconds duration) {
  state_->sleepUntil(Clock::now() + duration);
}

}  // namespace magcircuit
