// SPDX-License-Identifier: MIT
#pragma once
// DEC private modes (cursor, alternate screen, mouse reports) read straight off the byte
// stream: the emulator does not know mode 47, and one place for both modes
// keeps their order of events exact.
#include <string>
#include <string_view>

namespace magcircuit::e2e {

class DecModeTracker {
 public:
  // Bytes the program wrote, in order; sequences may be cut anywhere.
  void feed(std::string_view bytes);

  bool cursorVisible = true;
  bool altScreen = false;     // modes 47, 1047 and 1049
  bool mouseButtons = false;  // mode 1000: button presses and releases reported
  bool mouseSgr = false;      // mode 1006: reports in the SGR form

 private:
  enum class State { Ground, Escape, Csi };

  void step(unsigned char c);
  void apply(bool set);

  State state_ = State::Ground;
  std::string params_;
};

}  // namespace magcircuit::e2e
