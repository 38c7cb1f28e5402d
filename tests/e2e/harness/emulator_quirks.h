// SPDX-License-Identifier: MIT
#pragma once
// Ways a real terminal differs from the emulator library, played on the
// program's output before the library sees it: a terminal that repeats
// (REP, ESC [ n b) only after an ASCII character, as tmux 3.3a does, and a
// terminal that names itself when asked (XTVERSION, ESC [ > q).
#include <string>
#include <string_view>
#include <utility>

namespace magcircuit::e2e {

struct EmulatorQuirks {
  bool repeatsAsciiOnly = false;
  // The answer to XTVERSION ("XTerm(379)"); empty: the question is ignored.
  std::string versionAnswer;

  bool any() const { return repeatsAsciiOnly || !versionAnswer.empty(); }
};

// Reads the output as it comes, however it is cut into chunks.
class QuirksFilter {
 public:
  explicit QuirksFilter(EmulatorQuirks quirks) : quirks_(std::move(quirks)) {}
  // The bytes the emulator library is to see; answers owed go to replies.
  std::string pass(std::string_view bytes, std::string& replies);

 private:
  void endSequence(std::string& out, std::string& replies);

  enum class State { Ground, Esc, Csi };
  EmulatorQuirks quirks_;
  State state_ = State::Ground;
  std::string pending_;     // an escape sequence not yet complete
  bool lastAscii_ = false;  // the last character printed was ASCII
};

}  // namespace magcircuit::e2e
