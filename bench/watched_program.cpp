// SPDX-License-Identifier: MIT
#include "watched_program.h"

#include <thread>

#include "session.h"

namespace magcircuit::bench {

std::string_view bytesOf(const Key& key) {
  if (key.function == 1) return kF1;
  if (key.function == 10) return kF10;
  return key.text;
}

std::string WatchedProgram::take(Ms wait) {
  std::string chunk = child.readFor(wait);
  screen.feed(chunk);
  answer(chunk);
  return chunk;
}

void WatchedProgram::answer(std::string_view fed) {
  std::string answers = screen.takeAnswers();
  // The name comes before the device attributes, asked after it.
  if (!versionAnswer.empty() && fed.find("\x1b[>q") != std::string_view::npos) {
    answers.insert(0, "\x1bP>|" + versionAnswer + "\x1b\\");
  }
  if (mute || answers.empty()) return;
  if (answerDelay > Ms(0)) std::this_thread::sleep_for(answerDelay);
  child.send(answers);
}

std::size_t WatchedProgram::settle(Ms quiet) {
  std::size_t bytes = 0;
  for (std::size_t n; (n = take(quiet).size()) > 0;) bytes += n;
  return bytes;
}

void WatchedProgram::typeSessionButItsLastKey() {
  const Session session = scriptedSession();
  for (std::size_t i = 0; i + 1 < session.keys.size(); ++i) {
    child.send(bytesOf(session.keys[i]));
    settle(Ms(40));  // a lone Esc must not run into the next key
  }
  settle();
}

}  // namespace magcircuit::bench
