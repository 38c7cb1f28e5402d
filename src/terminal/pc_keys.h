// SPDX-License-Identifier: MIT
#pragma once
// The PC keyboard's scan codes for keys with modifiers: what every backend
// gives the program for F1..F12, the editing keys and Alt with a key,
// however its terminal or console reports them.
#include "screen/key.h"

namespace magcircuit::pckeys {

// Modifier bits, numbered as terminals number them in a sequence's
// modifier parameter. When several are held the strongest decides:
// Alt over Ctrl over Shift (the PC has one code per key and modifier).
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;

inline constexpr int kCentre = 76;  // keypad 5 with the keypad not in number mode
inline constexpr int kShiftTab = 15;

// F1..F12 with the modifiers held.
Key functionKey(int number, int mods);
// An arrow, Home, End, PgUp, PgDn, Ins, Del or the keypad centre, named by
// its plain scan code; Shift leaves the code as it is. Unknown codes give
// the unknown key.
Key navigationKey(int plainCode, int mods);
// The scan code of Alt with the key that types this character, on the
// Latin or the Russian layout; 0 when no key types it.
int altScanCode(char32_t c);
// The key an ASCII character typed stands for. A Russian keyboard's keypad
// types its decimal point as a comma, which the number entry does not
// take: a comma is the point, so "1,5" is not fifteen without a word.
constexpr unsigned char typedKey(unsigned char ascii) {
  return ascii == ',' ? '.' : ascii;
}

}  // namespace magcircuit::pckeys
