// SPDX-License-Identifier: MIT
#include "e2e/harness/emulator_quirks.h"

#include <utility>

namespace magcircuit::e2e {

// Copies output through while holding back each escape sequence in pending_ until it is complete.
// endSequence then decides whether a finished CSI sequence is forwarded, dropped or answered
// through replies. State carries over between calls, so one filter must see the whole stream in
// order.
std::string QuirksFilter::pass(std::string_view bytes, std::string& replies) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Ground:
        if (b == 0x1B) {
          state_ = State::Esc;
          pending_.assign(1, c);
          break;
        }
        out += c;
        if (b >= 0x20 && b < 0x7F) lastAscii_ = true;
        // Continuation bytes 0x80..0xBF need no case, since their lead byte has already cleared
        // the flag.
        if (b >= 0xC0) lastAscii_ = false;  // the lead byte of a UTF-8 character
        break;
      case State::Esc:
        pending_ += c;
        if (b == '[') {
          state_ = State::Csi;
        } else {  // strings and the rest pass as they are
          out += pending_;
          state_ = State::Ground;
        }
        break;
      case State::Csi:
        pending_ += c;
        if (b >= 0x40 && b <= 0x7E) {
          endSequence(out, replies);
        } else if (b < 0x20) {
          out += pending_;
          state_ = State::Ground;
        }
        break;
    }
  }
  return out;
}

void QuirksFilter::endSequence(std::string& out, std::string& replies) {
  state_ = State::Ground;
  // The search starts at 2 to skip ESC and '[': "ESC [ 5 b" is a repeat, "ESC [ ? 5 b" is not.
  const bool repeat =
      pending_.back() == 'b' && pending_.find_first_of("?>=<", 2) == std::string::npos;
  if (repeat && quirks_.repeatsAsciiOnly && !lastAscii_) return;  // nothing happens
  if (pending_ == "\x1b[>q" || pending_ == "\x1b[>0q") {
    if (!quirks_.versionAnswer.empty()) replies += "\x1bP>|" + quirks_.versionAnswer + "\x1b\\";
    // The question is swallowed even when no answer is configured.
    return;
  }
  out += pending_;
}

}  // namespace magcircuit::e2e
