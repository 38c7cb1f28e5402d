// SPDX-License-Identifier: MIT
#pragma once
// Every escape sequence a keyboard sends that the program knows, one row per
// form, with the terminals that send it. Private to the key tables: the
// decoder reads a sequence's introducer, parameters and final byte, and the
// row they match names the key.
#include <csignal>
#include <string_view>

#include "terminal/pc_keys.h"
#include "terminal/unix/keymap.h"

namespace magcircuit::keymap::forms {

// What opens the sequence: ESC [, ESC O, or the Linux console's ESC [ [.
enum class Intro { Csi, Ss3, LinuxFn };

// How the parameters of a form carry its modifiers.
enum class Mods {
  None,          // no parameters at all
  Letter,        // none, or 1;m (ESC [ 1 ; 5 A)
  ModifiedOnly,  // only 1;m with a modifier (ESC [ 1 ; 2 P); the bare form is something else
  Ignored,       // any parameters, none of them counted
  Tilde,         // n or n;m before the final, which may add rxvt's $ ^ @ modifiers
  LastParam,     // the last parameter, if any (ESC O 5 A)
  Plain,         // parameters ignored, never a modifier
  Kitty,         // the kitty keyboard protocol's code ; m u: the modifiers in its own bits
};

// When a form stands for its key: always, or only while the kitty keyboard
// protocol is on (the terminal answered the program's question for it).
enum class When { Always, KittyProtocol };

// Which key families a row is for.
inline constexpr unsigned kXterm = 1u << static_cast<int>(TerminalFlavor::Xterm);
inline constexpr unsigned kRxvt = 1u << static_cast<int>(TerminalFlavor::Rxvt);
inline constexpr unsigned kLinux = 1u << static_cast<int>(TerminalFlavor::LinuxConsole);
inline constexpr unsigned kAny = kXterm | kRxvt | kLinux;

inline constexpr std::string_view kTildeFinals = "~$^@";

using pckeys::kCentre;
using pckeys::kShiftTab;

struct KeyForm {
  std::string_view name;  // the key, as a user would call it
  Intro intro;
  int number;               // Tilde: the first parameter; 0 otherwise
  std::string_view finals;  // the final bytes that end the form
  Mods mods;
  KeyName key;  // the key, with the modifiers the form itself implies
  unsigned flavors = kAny;
  When when = When::Always;
};

constexpr KeyName nav(int code, int mods = 0) {
  return KeyName{KeyName::Kind::Navigation, code, mods, 0};
}
constexpr KeyName fkey(int number, int mods = 0, int unshifted = 0) {
  return KeyName{KeyName::Kind::Function, number, mods, unshifted};
}
constexpr KeyName chr(char c) {
  return KeyName{KeyName::Kind::Char, static_cast<unsigned char>(c), 0, 0};
}
constexpr KeyName fixedScan(int code) {
  return KeyName{KeyName::Kind::Scan, code, 0, 0};
}
// A key with no PC code: a press all the same.
constexpr KeyName noPcKey() {
  return KeyName{KeyName::Kind::Unknown, 0, 0, 0};
}
// A key that stands for the signal its terminal would send without the
// protocol; taken only with exactly these modifiers.
constexpr KeyName signalKey(int signal, int mods) {
  return KeyName{KeyName::Kind::Signal, signal, mods, 0};
}

using enum Intro;
using enum Mods;
using enum When;

// The kitty keyboard protocol numbers the keypad's keys from here on.
inline constexpr int kKittyKeypad = 57399;

inline constexpr KeyForm kKeyForms[] = {
    // Arrows, Home, End and keypad 5 in normal cursor mode, with 1;m for
    // modifiers: xterm, VTE, konsole, kitty, alacritty, Windows Terminal,
    // tmux, screen, PuTTY, the Linux console.
    {"Up", Csi, 0, "A", Letter, nav(scan::kUp)},
    {"Down", Csi, 0, "B", Letter, nav(scan::kDown)},
    {"Right", Csi, 0, "C", Letter, nav(scan::kRight)},
    {"Left", Csi, 0, "D", Letter, nav(scan::kLeft)},
    {"Home", Csi, 0, "H", Letter, nav(scan::kHome)},  // xterm, VTE, kitty, alacritty
    {"End", Csi, 0, "F", Letter, nav(scan::kEnd)},    // xterm, VTE, kitty, alacritty
    {"Keypad 5", Csi, 0, "E", Letter, nav(kCentre)},  // xterm, VTE
    {"Keypad 5", Csi, 0, "G", None, nav(kCentre)},    // the Linux console, PuTTY
    // The same in application cursor mode; konsole and old xterms put the
    // modifier inside (ESC O 5 A).
    {"Up", Ss3, 0, "A", LastParam, nav(scan::kUp)},
    {"Down", Ss3, 0, "B", LastParam, nav(scan::kDown)},
    {"Right", Ss3, 0, "C", LastParam, nav(scan::kRight)},
    {"Left", Ss3, 0, "D", LastParam, nav(scan::kLeft)},
    {"Home", Ss3, 0, "H", LastParam, nav(scan::kHome)},
    {"End", Ss3, 0, "F", LastParam, nav(scan::kEnd)},
    {"Keypad 5", Ss3, 0, "E", LastParam, nav(kCentre)},
    // rxvt's own arrows: Shift in CSI, Ctrl in SS3, lower-case finals.
    {"Shift+Up", Csi, 0, "a", None, nav(scan::kUp, kShift)},
    {"Shift+Down", Csi, 0, "b", None, nav(scan::kDown, kShift)},
    {"Shift+Right", Csi, 0, "c", None, nav(scan::kRight, kShift)},
    {"Shift+Left", Csi, 0, "d", None, nav(scan::kLeft, kShift)},
    {"Ctrl+Up", Ss3, 0, "a", LastParam, nav(scan::kUp, kCtrl)},
    {"Ctrl+Down", Ss3, 0, "b", LastParam, nav(scan::kDown, kCtrl)},
    {"Ctrl+Right", Ss3, 0, "c", LastParam, nav(scan::kRight, kCtrl)},
    {"Ctrl+Left", Ss3, 0, "d", LastParam, nav(scan::kLeft, kCtrl)},
    // The editing pad, n;m~: every terminal. Home and End as 1~ and 4~:
    // the Linux console, screen, tmux, PuTTY; as 7~ and 8~: rxvt.
    {"Home", Csi, 1, kTildeFinals, Tilde, nav(scan::kHome)},
    {"Insert", Csi, 2, kTildeFinals, Tilde, nav(scan::kIns)},
    {"Delete", Csi, 3, kTildeFinals, Tilde, nav(scan::kDel)},
    {"End", Csi, 4, kTildeFinals, Tilde, nav(scan::kEnd)},
    {"Page Up", Csi, 5, kTildeFinals, Tilde, nav(scan::kPgUp)},
    {"Page Down", Csi, 6, kTildeFinals, Tilde, nav(scan::kPgDn)},
    {"Home", Csi, 7, kTildeFinals, Tilde, nav(scan::kHome)},
    {"End", Csi, 8, kTildeFinals, Tilde, nav(scan::kEnd)},
    // F1..F4: xterm, VTE, konsole, kitty, alacritty, Windows Terminal, tmux.
    {"F1", Ss3, 0, "P", LastParam, fkey(1)},
    {"F2", Ss3, 0, "Q", LastParam, fkey(2)},
    {"F3", Ss3, 0, "R", LastParam, fkey(3)},
    {"F4", Ss3, 0, "S", LastParam, fkey(4)},
    // ... and with a modifier, in CSI: the same terminals.
    {"F1", Csi, 0, "P", ModifiedOnly, fkey(1)},
    {"F2", Csi, 0, "Q", ModifiedOnly, fkey(2)},
    {"F3", Csi, 0, "R", ModifiedOnly, fkey(3)},
    {"F4", Csi, 0, "S", ModifiedOnly, fkey(4)},
    // Bare, as the kitty keyboard protocol sends them (kitty, foot, WezTerm,
    // ghostty, alacritty with the protocol on). On the Linux console ESC [ P
    // is Pause. A bare ESC [ R is F3 only while the protocol is on (kitty up
    // to 0.26; later versions send 13~): elsewhere it can only be a cursor
    // position report, which the program never asks for.
    {"F1", Csi, 0, "P", None, fkey(1), kXterm | kRxvt},
    {"F2", Csi, 0, "Q", None, fkey(2), kXterm | kRxvt},
    {"F3", Csi, 0, "R", None, fkey(3), kXterm | kRxvt, KittyProtocol},
    {"F4", Csi, 0, "S", None, fkey(4), kXterm | kRxvt},
    {"Pause", Csi, 0, "P", None, noPcKey(), kLinux},
    // F1..F5 as the Linux console sends them.
    {"F1", LinuxFn, 0, "A", Plain, fkey(1)},
    {"F2", LinuxFn, 0, "B", Plain, fkey(2)},
    {"F3", LinuxFn, 0, "C", Plain, fkey(3)},
    {"F4", LinuxFn, 0, "D", Plain, fkey(4)},
    {"F5", LinuxFn, 0, "E", Plain, fkey(5)},
    // F1..F4 as 11~..14~: rxvt, PuTTY, xterm in VT220 mode.
    {"F1", Csi, 11, kTildeFinals, Tilde, fkey(1)},
    {"F2", Csi, 12, kTildeFinals, Tilde, fkey(2)},
    {"F3", Csi, 13, kTildeFinals, Tilde, fkey(3)},
    {"F4", Csi, 14, kTildeFinals, Tilde, fkey(4)},
    // F5..F10: every terminal but the Linux console's F5.
    {"F5", Csi, 15, kTildeFinals, Tilde, fkey(5)},
    {"F6", Csi, 17, kTildeFinals, Tilde, fkey(6)},
    {"F7", Csi, 18, kTildeFinals, Tilde, fkey(7)},
    {"F8", Csi, 19, kTildeFinals, Tilde, fkey(8)},
    {"F9", Csi, 20, kTildeFinals, Tilde, fkey(9)},
    {"F10", Csi, 21, kTildeFinals, Tilde, fkey(10)},
    // 23~ and 24~ are F11 and F12 in xterm and its kin.
    {"F11", Csi, 23, kTildeFinals, Tilde, fkey(11), kXterm},
    {"F12", Csi, 24, kTildeFinals, Tilde, fkey(12), kXterm},
    // rxvt: plain 23~ and 24~ are Shift+F1 and Shift+F2; its real F11 and
    // F12 come with Shift ($) or Ctrl+Shift (@).
    {"F11", Csi, 23, "$@", Tilde, fkey(11), kRxvt},
    {"F12", Csi, 24, "$@", Tilde, fkey(12), kRxvt},
    {"Shift+F1", Csi, 23, "~^", Tilde, fkey(1, kShift), kRxvt},
    {"Shift+F2", Csi, 24, "~^", Tilde, fkey(2, kShift), kRxvt},
    // The Linux console sends the same for Shift+F1 and F11; the modifier
    // state read at the press tells them apart.
    {"Shift+F1", Csi, 23, kTildeFinals, Tilde, fkey(1, kShift, 11), kLinux},
    {"Shift+F2", Csi, 24, kTildeFinals, Tilde, fkey(2, kShift, 12), kLinux},
    // Shift+F3..F10 as the VT220's F13..F20: rxvt, the Linux console, xterm
    // in VT220 mode.
    {"Shift+F3", Csi, 25, kTildeFinals, Tilde, fkey(3, kShift)},
    {"Shift+F4", Csi, 26, kTildeFinals, Tilde, fkey(4, kShift)},
    {"Shift+F5", Csi, 28, kTildeFinals, Tilde, fkey(5, kShift)},
    {"Shift+F6", Csi, 29, kTildeFinals, Tilde, fkey(6, kShift)},
    {"Shift+F7", Csi, 31, kTildeFinals, Tilde, fkey(7, kShift)},
    {"Shift+F8", Csi, 32, kTildeFinals, Tilde, fkey(8, kShift)},
    {"Shift+F9", Csi, 33, kTildeFinals, Tilde, fkey(9, kShift)},
    {"Shift+F10", Csi, 34, kTildeFinals, Tilde, fkey(10, kShift)},
    // Shift+Tab: every terminal.
    {"Shift+Tab", Csi, 0, "Z", Ignored, fixedScan(kShiftTab)},
    // The keypad in application mode: xterm, VTE, rxvt, konsole, PuTTY.
    {"Keypad 0", Ss3, 0, "p", Plain, chr('0')},
    {"Keypad 1", Ss3, 0, "q", Plain, chr('1')},
    {"Keypad 2", Ss3, 0, "r", Plain, chr('2')},
    {"Keypad 3", Ss3, 0, "s", Plain, chr('3')},
    {"Keypad 4", Ss3, 0, "t", Plain, chr('4')},
    {"Keypad 5", Ss3, 0, "u", Plain, chr('5')},
    {"Keypad 6", Ss3, 0, "v", Plain, chr('6')},
    {"Keypad 7", Ss3, 0, "w", Plain, chr('7')},
    {"Keypad 8", Ss3, 0, "x", Plain, chr('8')},
    {"Keypad 9", Ss3, 0, "y", Plain, chr('9')},
    {"Keypad Enter", Ss3, 0, "M", Plain, chr('\r')},
    {"Keypad +", Ss3, 0, "k", Plain, chr('+')},
    {"Keypad -", Ss3, 0, "m", Plain, chr('-')},
    {"Keypad .", Ss3, 0, "n", Plain, chr('.')},
    {"Keypad *", Ss3, 0, "j", Plain, chr('*')},
    {"Keypad /", Ss3, 0, "o", Plain, chr('/')},
    {"Keypad ,", Ss3, 0, "l", Plain, chr(',')},
    {"Keypad =", Ss3, 0, "X", Plain, chr('=')},
    {"Keypad Tab", Ss3, 0, "I", Plain, chr('\t')},
    // The kitty keyboard protocol's own forms, ESC [ code ; m u: kitty,
    // foot, WezTerm, ghostty, alacritty. Its other keys keep the forms
    // above (arrows 1;m A, F1 1;m P, F5 15;m ~, Home 1;m H or 7;m ~ ...);
    // text keys (letters, digits, Cyrillic) carry their character as the
    // code and are read by one rule, not listed.
    {"Esc", Csi, 27, "u", Kitty, chr(27)},
    {"Enter", Csi, 13, "u", Kitty, chr('\r')},
    {"Tab", Csi, 9, "u", Kitty, chr('\t')},
    {"Backspace", Csi, 127, "u", Kitty, chr(8)},
    // Ctrl+C, Ctrl+Z and Ctrl+\ come as keys, not as the terminal's signals.
    {"Ctrl+C", Csi, 'c', "u", Kitty, signalKey(SIGINT, kCtrl)},
    {"Ctrl+Z", Csi, 'z', "u", Kitty, signalKey(SIGTSTP, kCtrl)},
    {"Ctrl+\\", Csi, '\\', "u", Kitty, signalKey(SIGQUIT, kCtrl)},
    // The keypad's own codes.
    {"Keypad 0", Csi, kKittyKeypad + 0, "u", Kitty, chr('0')},
    {"Keypad 1", Csi, kKittyKeypad + 1, "u", Kitty, chr('1')},
    {"Keypad 2", Csi, kKittyKeypad + 2, "u", Kitty, chr('2')},
    {"Keypad 3", Csi, kKittyKeypad + 3, "u", Kitty, chr('3')},
    {"Keypad 4", Csi, kKittyKeypad + 4, "u", Kitty, chr('4')},
    {"Keypad 5", Csi, kKittyKeypad + 5, "u", Kitty, chr('5')},
    {"Keypad 6", Csi, kKittyKeypad + 6, "u", Kitty, chr('6')},
    {"Keypad 7", Csi, kKittyKeypad + 7, "u", Kitty, chr('7')},
    {"Keypad 8", Csi, kKittyKeypad + 8, "u", Kitty, chr('8')},
    {"Keypad 9", Csi, kKittyKeypad + 9, "u", Kitty, chr('9')},
    {"Keypad .", Csi, kKittyKeypad + 10, "u", Kitty, chr('.')},
    {"Keypad /", Csi, kKittyKeypad + 11, "u", Kitty, chr('/')},
    {"Keypad *", Csi, kKittyKeypad + 12, "u", Kitty, chr('*')},
    {"Keypad -", Csi, kKittyKeypad + 13, "u", Kitty, chr('-')},
    {"Keypad +", Csi, kKittyKeypad + 14, "u", Kitty, chr('+')},
    {"Keypad Enter", Csi, kKittyKeypad + 15, "u", Kitty, chr('\r')},
    {"Keypad =", Csi, kKittyKeypad + 16, "u", Kitty, chr('=')},
    {"Keypad ,", Csi, kKittyKeypad + 17, "u", Kitty, chr(',')},
    {"Keypad Left", Csi, kKittyKeypad + 18, "u", Kitty, nav(scan::kLeft)},
    {"Keypad Right", Csi, kKittyKeypad + 19, "u", Kitty, nav(scan::kRight)},
    {"Keypad Up", Csi, kKittyKeypad + 20, "u", Kitty, nav(scan::kUp)},
    {"Keypad Down", Csi, kKittyKeypad + 21, "u", Kitty, nav(scan::kDown)},
    {"Keypad Page Up", Csi, kKittyKeypad + 22, "u", Kitty, nav(scan::kPgUp)},
    {"Keypad Page Down", Csi, kKittyKeypad + 23, "u", Kitty, nav(scan::kPgDn)},
    {"Keypad Home", Csi, kKittyKeypad + 24, "u", Kitty, nav(scan::kHome)},
    {"Keypad End", Csi, kKittyKeypad + 25, "u", Kitty, nav(scan::kEnd)},
    {"Keypad Insert", Csi, kKittyKeypad + 26, "u", Kitty, nav(scan::kIns)},
    {"Keypad Delete", Csi, kKittyKeypad + 27, "u", Kitty, nav(scan::kDel)},
    {"Keypad 5", Csi, kKittyKeypad + 28, "u", Kitty, nav(kCentre)},
    {"Keypad 5", Csi, kKittyKeypad + 28, "~", Tilde, nav(kCentre)},
};

}  // namespace magcircuit::keymap::forms
