// SPDX-License-Identifier: MIT
#include "terminal/unix/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

// Under the address sanitizer its reports end the program without a
// signal; the terminal is given back from its death callback instead.
#if defined(__SANITIZE_ADDRESS__)
#define MAGCIRCUIT_HAVE_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAGCIRCUIT_HAVE_SANITIZER_HOOK 1
#endif
#endif
#ifdef MAGCIRCUIT_HAVE_SANITIZER_HOOK
#include <sanitizer/common_interface_defs.h>
#endif

namespace magcircuit::signals {
namespace {

// Signals sent from outside whose default action ends the program: noted,
// and acted on at the program's next wait, once the terminal is restored.
// (SIGPIPE is ignored: a write to a terminal that went away fails instead.)
constexpr std::array kEndingFixed = {
    SIGINT,    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Signals the terminal layer acts on that end nothing.
constexpr std::array kOtherNoted = {SIGWINCH, SIGCONT, SIGTSTP};
// Signals of a fault in the program itself: it cannot wait, so the handler
// gives the terminal back at once.
constexpr std::array kFatal = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

std::vector<int> notedSignals() {
  std::vector<int> all = endingSignals();
  all.insert(all.end(), kOtherNoted.begin(), kOtherNoted.end());
  return all;
}

int gPipe[2] = {-1, -1};

// The handlers the signals had before install(), given back by uninstall().
struct sigaction gBefore[NSIG];
bool gSaved[NSIG] = {};

// The emergency restore: filled in before the terminal is changed, read
// only by the fatal handler.
char gRestoreBytes[256];
std::size_t gRestoreLength = 0;
termios gRestoreModes{};
int gRestoreIn = -1;
int gRestoreOut = -1;
int gRestoreOutFlags = -1;  // the output's file status flags before the program changed them
volatile sig_atomic_t gArmed = 0;
void (*volatile gFatalCleanup)() = nullptr;

// A stack for the fatal handler, so that a stack overflow can be reported too.
alignas(16) char gAltStack[64 * 1024];

void emergencyRestore() {
  if (void (*cleanup)() = gFatalCleanup) cleanup();
  if (!gArmed) return;
  gArmed = 0;
  // Non-blocking while the bytes go out, with a bounded wait: a terminal
  // whose buffer is full must not hold a dying program forever.
  if (gRestoreOutFlags >= 0) ::fcntl(gRestoreOut, F_SETFL, gRestoreOutFlags | O_NONBLOCK);
  std::size_t done = 0;
  int waitsLeft = 10;  // of 100 ms each
  while (done < gRestoreLength) {
    const ssize_t n = ::write(gRestoreOut, gRestoreBytes + done, gRestoreLength - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitsLeft-- > 0) {
      pollfd p{gRestoreOut, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    break;
  }
  if (gRestoreOutFlags >= 0) ::fcntl(gRestoreOut, F_SETFL, gRestoreOutFlags);
  ::tcsetattr(gRestoreIn, TCSANOW, &gRestoreModes);
}

void onNoted(int sig) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(sig);
  if (gPipe[1] >= 0) (void)!::write(gPipe[1], &byte, 1);
  errno = saved;
}

void onFatal(int sig) {
  emergencyRestore();
  // The handler was reset to the default on entry (SA_RESETHAND), so this
  // ends the program the way the signal would have.
  ::raise(sig);
}

#ifdef MAGCIRCUIT_HAVE_SANITIZER_HOOK
void onSanitizerDeath() {
  emergencyRestore();
}
#endif

void setHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

// The handler a signal has now, kept to be given back; only the first
// install's, so that a second install keeps what was there before the
// program's own handlers.
void saveHandler(int sig) {
  if (sig <= 0 || sig >= NSIG || gSaved[sig]) return;
  gSaved[sig] = ::sigaction(sig, nullptr, &gBefore[sig]) == 0;
}

void restoreHandler(int sig) {
  if (sig <= 0 || sig >= NSIG || !gSaved[sig]) return;
  ::sigaction(sig, &gBefore[sig], nullptr);
  gSaved[sig] = false;
}

void makePipe() {
  if (gPipe[0] >= 0) return;
  if (::pipe(gPipe) != 0) return;
  for (int fd : gPipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

void install() {
  makePipe();
  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  ::sigaltstack(&stack, nullptr);
  for (int sig : notedSignals()) {
    saveHandler(sig);
    // A signal the program was started to ignore (nohup, a background job
    // of a plain shell) stays ignored.
    if (isEnding(sig) && gSaved[sig] && gBefore[sig].sa_handler == SIG_IGN) continue;
    setHandler(sig, onNoted, SA_RESTART);
  }
  for (int sig : kFatal) {
    saveHandler(sig);
    setHandler(sig, onFatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  }
  setHandler(SIGPIPE, SIG_IGN, 0);
#ifdef MAGCIRCUIT_HAVE_SANITIZER_HOOK
  __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

void uninstall() {
  for (int sig : notedSignals()) restoreHandler(sig);
  for (int sig : kFatal) restoreHandler(sig);
}

int pipeFd() {
  return gPipe[0];
}

std::vector<int> takeCaught() {
  std::vector<int> caught;
  unsigned char buffer[64];
  for (;;) {
    const ssize_t n = ::read(gPipe[0], buffer, sizeof buffer);
    if (n > 0) {
      caught.insert(caught.end(), buffer, buffer + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return caught;
  }
}

// The real-time signals are included (their number is known only when the
// program runs).
std::vector<int> endingSignals() {
  std::vector<int> all(kEndingFixed.begin(), kEndingFixed.end());
#ifdef SIGRTMIN
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
#endif
  return all;
}

std::vector<int> fatalSignals() {
  return std::vector<int>(kFatal.begin(), kFatal.end());
}

bool isEnding(int sig) {
  const std::vector<int> ending = endingSignals();
  return std::find(ending.begin(), ending.end(), sig) != ending.end();
}

void armEmergencyRestore(int inFd, int outFd, std::string_view bytes, const termios& modes,
                         int outFlags) {
  gArmed = 0;
  gRestoreOutFlags = outFlags;
  gRestoreLength = std::min(bytes.size(), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, bytes.data(), gRestoreLength);
  gRestoreModes = modes;
  gRestoreIn = inFd;
  gRestoreOut = outFd;
  gArmed = 1;
}

void disarmEmergencyRestore() {
  gArmed = 0;
}

void setFatalCleanup(void (*cleanup)()) {
  gFatalCleanup = cleanup;
}

void stopSelf() {
  setHandler(SIGTSTP, SIG_DFL, 0);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // the program stops here until SIGCONT
  setHandler(SIGTSTP, onNoted, SA_RESTART);
}

}  // namespace magcircuit::signals
