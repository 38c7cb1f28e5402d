// SPDX-License-Identifier: MIT
#pragma once
// The byte sequences real terminals send for keys, named by key and, where
// terminals differ, by the terminals that send them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace magcircuit::e2e {

namespace keys {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Backspace = "\x7f";
inline constexpr std::string_view CtrlH = "\x08";  // Backspace on some terminals
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Space = " ";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view CtrlC = "\x03";
inline constexpr std::string_view CtrlZ = "\x1a";

// xterm and most emulators today (VT220 style for F5 and above).
inline constexpr std::string_view F1 = "\x1bOP";
inline constexpr std::string_view F2 = "\x1bOQ";
inline constexpr std::string_view F3 = "\x1bOR";
inline constexpr std::string_view F4 = "\x1bOS";
inline constexpr std::string_view F5 = "\x1b[15~";
inline constexpr std::string_view F6 = "\x1b[17~";
inline constexpr std::string_view F7 = "\x1b[18~";
inline constexpr std::string_view F8 = "\x1b[19~";
inline constexpr std::string_view F9 = "\x1b[20~";
inline constexpr std::string_view F10 = "\x1b[21~";
inline constexpr std::string_view F11 = "\x1b[23~";
inline constexpr std::string_view F12 = "\x1b[24~";
// xterm with modifiers: ESC [ 1 ; m P for F1..F4, ESC [ n ; m ~ above,
// m = 2 Shift, 3 Alt, 5 Ctrl, 6 Ctrl+Shift.
inline constexpr std::string_view ShiftF1 = "\x1b[1;2P";
inline constexpr std::string_view AltF1 = "\x1b[1;3P";
inline constexpr std::string_view CtrlF1 = "\x1b[1;5P";
inline constexpr std::string_view ShiftF5 = "\x1b[15;2~";
inline constexpr std::string_view AltF5 = "\x1b[15;3~";
inline constexpr std::string_view CtrlF5 = "\x1b[15;5~";
inline constexpr std::string_view ShiftF10 = "\x1b[21;2~";
inline constexpr std::string_view AltF10 = "\x1b[21;3~";
inline constexpr std::string_view CtrlF10 = "\x1b[21;5~";
// Older konsole and gnome-terminal: the modifier inside SS3.
inline constexpr std::string_view ShiftF1_ss3 = "\x1bO2P";
inline constexpr std::string_view CtrlF1_ss3 = "\x1bO5P";
// The Linux console.
inline constexpr std::string_view F1_linux = "\x1b[[A";
inline constexpr std::string_view F2_linux = "\x1b[[B";
inline constexpr std::string_view F3_linux = "\x1b[[C";
inline constexpr std::string_view F4_linux = "\x1b[[D";
inline constexpr std::string_view F5_linux = "\x1b[[E";
// rxvt and PuTTY's default: F1..F4 as ESC [ 11..14 ~.
inline constexpr std::string_view F1_rxvt = "\x1b[11~";
inline constexpr std::string_view F2_rxvt = "\x1b[12~";
inline constexpr std::string_view F3_rxvt = "\x1b[13~";
inline constexpr std::string_view F4_rxvt = "\x1b[14~";
// rxvt with Shift on F1..F10 shifts them to F11..F20, with Ctrl ends in ^.
inline constexpr std::string_view CtrlF1_rxvt = "\x1b[11^";
inline constexpr std::string_view CtrlF10_rxvt = "\x1b[21^";
// Alt as a prefix: Esc before the key, as terminals without a meta modifier send it.
inline constexpr std::string_view AltF10_esc = "\x1b\x1b[21~";
// A bracketed paste comes between these two.
inline constexpr std::string_view PasteStart = "\x1b[200~";
inline constexpr std::string_view PasteEnd = "\x1b[201~";

// Cursor keys: normal mode and application mode.
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view UpApp = "\x1bOA";
inline constexpr std::string_view DownApp = "\x1bOB";
inline constexpr std::string_view RightApp = "\x1bOC";
inline constexpr std::string_view LeftApp = "\x1bOD";
inline constexpr std::string_view Home = "\x1b[H";
inline constexpr std::string_view End = "\x1b[F";
inline constexpr std::string_view Insert = "\x1b[2~";
inline constexpr std::string_view Delete = "\x1b[3~";
inline constexpr std::string_view PageUp = "\x1b[5~";
inline constexpr std::string_view PageDown = "\x1b[6~";
}  // namespace keys

// Each value typed and entered with Enter, as a student fills cells.
inline std::string valuesEntered(std::initializer_list<std::string_view> values) {
  std::string bytes;
  for (std::string_view value : values) {
    bytes += value;
    bytes += keys::Enter;
  }
  return bytes;
}

}  // namespace magcircuit::e2e
