// SPDX-License-Identifier: MIT
#ifndef _WIN32
#include "main/ending_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "report/temporary_registry.h"

namespace magcircuit {
namespace {

volatile sig_atomic_t gHeld = 0;
volatile sig_atomic_t gCount = 0;  // ending signals since the first was held
volatile sig_atomic_t gAtOnce = 0;
char gLastWords[4096];
std::size_t gLastWordsLength = 0;
int gLastWordsFd = -1;

volatile sig_atomic_t gModesFd = -1;
termios gModes{};

void onEndNow(int sig) {
  removeRememberedTemporaries();
  if (gModesFd >= 0) ::tcsetattr(gModesFd, TCSANOW, &gModes);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void endNowWithLastWords(int sig) {
  if (gLastWordsFd >= 0) (void)!::write(gLastWordsFd, gLastWords, gLastWordsLength);
  onEndNow(sig);
}

void onEndLater(int sig) {
  if (gHeld == 0) gHeld = sig;
  gCount = gCount + 1;
  if (gAtOnce != 0 && gCount >= 2) endNowWithLastWords(sig);
}

void setHandler(int sig, void (*handler)(int)) {
  struct sigaction old {};
  // A signal the program was started to ignore stays ignored.
  if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, nullptr);
}

sigset_t setOf(const std::vector<int>& signals) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : signals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void letOversizedWritesFail() {
  ::signal(SIGXFSZ, SIG_IGN);
}

void removeTemporariesOnSignals(const std::vector<int>& ending, const std::vector<int>& fatal) {
  for (int sig : ending) setHandler(sig, onEndNow);
  for (int sig : fatal) setHandler(sig, onEndNow);
}

void restoreModesOnSignals(int fd, const termios& modes) {
  gModesFd = -1;
  gModes = modes;
  gModesFd = fd;
}

void forgetModesToRestore() {
  gModesFd = -1;
}

void blockEndingSignals(const std::vector<int>& ending) {
  const sigset_t set = setOf(ending);
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void holdEndingSignals(const std::vector<int>& ending) {
  for (int sig : ending) setHandler(sig, onEndLater);
  const sigset_t set = setOf(ending);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int heldSignal() {
  return gHeld;
}

void endAtOnceOnSecondSignal(int first, const std::string& lastWords, int fd) {
  gLastWordsLength = std::min(lastWords.size(), sizeof gLastWords);
  std::memcpy(gLastWords, lastWords.data(), gLastWordsLength);
  gLastWordsFd = fd;
  // `first` came through the terminal, not through the handler's count.
  if (first != 0) gCount = gCount + 1;
  gAtOnce = 1;
  if (gCount >= 2) endNowWithLastWords(gHeld != 0 ? gHeld : first);
}

void stopEndingAtOnce() {
  gAtOnce = 0;
}

int endBySignal(int sig) {
  ::signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  ::raise(sig);
  ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  return 128 + sig;  // only if the signal was blocked from outside
}

int lastStatus(int status, const std::vector<int>& ending) {
  blockEndingSignals(ending);
  if (gHeld != 0) return endBySignal(gHeld);
  sigset_t waiting;
  sigemptyset(&waiting);
  ::sigpending(&waiting);
  for (int sig : ending) {
    if (sigismember(&waiting, sig) == 1) return endBySignal(sig);
  }
  return status;
}

}  // namespace magcircuit
#endif
