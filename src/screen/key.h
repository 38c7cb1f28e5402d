// SPDX-License-Identifier: MIT
#pragma once
// One key press as the program reads it.
#include <string>

namespace magcircuit {

// PC scan codes of the extended keys the terminal layer produces.
namespace scan {
inline constexpr int kF1 = 59;       // F1..F10 are 59..68
inline constexpr int kShiftF1 = 84;  // Shift+F1..F10 are 84..93
inline constexpr int kCtrlF1 = 94;   // Ctrl+F1..F10 are 94..103
inline constexpr int kAltF1 = 104;   // Alt+F1..F10 are 104..113
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kShiftF11 = 135;
inline constexpr int kShiftF12 = 136;
inline constexpr int kCtrlF11 = 137;
inline constexpr int kCtrlF12 = 138;
inline constexpr int kAltF11 = 139;
inline constexpr int kAltF12 = 140;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
// Any escape sequence the decoder does not know: swallowed whole as this key.
inline constexpr int kUnknown = 255;
}  // namespace scan

struct Key {
  // What CONKEY returns: one character for an ordinary key, or code 0
  // followed by the scan code for an extended key.
  std::string text;
  // 1..12 when this is a function key, with or without Shift, Ctrl or Alt;
  // 0 for every other key. The function-key traps look only at this.
  int function = 0;
  // A mouse click (left button pressed) on a cell of the 25 x 80 screen,
  // row and column from 1; 0 for every key. A click has no text: it never
  // reaches a numeric entry, it acts only as the label or item it hits.
  int clickRow = 0;
  int clickCol = 0;

  static Key ordinary(unsigned char code) {
    return Key{std::string(1, static_cast<char>(code)), 0};
  }
  static Key extended(unsigned char scanCode, int function = 0) {
    std::string t(1, '\0');
    t += static_cast<char>(scanCode);
    return Key{t, function};
  }
  static Key click(int row, int col) { return Key{std::string(), 0, row, col}; }
  bool isClick() const { return clickRow != 0; }
  bool isExtended() const { return text.size() == 2 && text[0] == '\0'; }
  bool operator==(const Key&) const = default;
};

}  // namespace magcircuit
