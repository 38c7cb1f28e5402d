// SPDX-License-Identifier: MIT
#include "e2e/harness/dec_modes.h"

#include <sstream>

namespace magcircuit::e2e {

// Follows a terminal's output one byte at a time through three states and records which private
// modes are on. State and parameters live in members between calls, so a sequence may begin in one
// chunk and end in the next.
void DecModeTracker::feed(std::string_view bytes) {
  for (const char c : bytes) step(static_cast<unsigned char>(c));
}

void DecModeTracker::step(unsigned char c) {
  switch (state_) {
    case State::Ground:
      if (c == 0x1B) state_ = State::Escape;
      break;
    case State::Escape:
      if (c == '[') {
        state_ = State::Csi;
        params_.clear();
      } else {
        // Assigning a fresh tracker puts every mode back to its default.
        if (c == 'c') *this = DecModeTracker{};  // full reset
        state_ = c == 0x1B ? State::Escape : State::Ground;
      }
      break;
    case State::Csi:
      if (c >= 0x20 && c <= 0x3F) {
        // Parameters beyond 64 bytes are dropped, but the sequence is still followed to its final
        // byte.
        if (params_.size() < 64) params_ += static_cast<char>(c);
      } else {
        if (c == 'h' || c == 'l') apply(c == 'h');
        state_ = c == 0x1B ? State::Escape : State::Ground;
      }
      break;
  }
}

void DecModeTracker::apply(bool set) {
  if (params_.empty() || params_[0] != '?') return;
  // One sequence may set several modes: "?1049;25" is split into 1049 and 25.
  std::istringstream in(params_.substr(1));
  std::string number;
  while (std::getline(in, number, ';')) {
    if (number == "25") cursorVisible = set;
    if (number == "47" || number == "1047" || number == "1049") altScreen = set;
    if (number == "1000") mouseButtons = set;
    if (number == "1006") mouseSgr = set;
  }
}

}  // namespace magcircuit::e2e
