// SPDX-License-Identifier: MIT
#pragma once
// What a child is started with: the program, its arguments, the terminal's
// size and name, and its environment.
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness/emulator_quirks.h"

#ifndef MAGCIRCUIT_BINARY
#define MAGCIRCUIT_BINARY "magcircuit"
#endif

namespace magcircuit::e2e {

struct RunOptions {
  int cols = 80;
  int rows = 25;
  std::string term = "xterm-256color";
  // Added to (or overriding) the child's clean environment, which holds
  // TERM, LANG and LC_ALL (C.UTF-8), PATH, ASAN_OPTIONS=detect_leaks=0,
  // and HOME, the XDG folders and XDG_DOCUMENTS_DIR in the test's scratch
  // home (scratch_home.h).
  std::map<std::string, std::string> env;
  // Names dropped from that environment (e.g. "LC_ALL").
  std::vector<std::string> unsetEnv;
  std::vector<std::string> args;
  std::string program = MAGCIRCUIT_BINARY;
  // Sends the child's stderr to a pipe (read with stderrText()) instead of
  // the terminal.
  bool captureStderr = false;
  // How the emulated terminal differs from the emulator library.
  EmulatorQuirks quirks;
  // How long after the output is read its questions are answered, as by a
  // terminal a round trip away (over ssh).
  std::chrono::milliseconds replyDelay{0};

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
  RunOptions& withAsciiOnlyRepeats() {
    quirks.repeatsAsciiOnly = true;
    return *this;
  }
  RunOptions& withVersionAnswer(std::string answer) {
    quirks.versionAnswer = std::move(answer);
    return *this;
  }
  RunOptions& withReplyDelay(std::chrono::milliseconds delay) {
    replyDelay = delay;
    return *this;
  }
  RunOptions& withStderrCaptured() {
    captureStderr = true;
    return *this;
  }
};

}  // namespace magcircuit::e2e
