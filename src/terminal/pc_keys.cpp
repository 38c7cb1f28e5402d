// SPDX-License-Identifier: MIT
#include "terminal/pc_keys.h"

#include <string_view>

namespace magcircuit::pckeys {
namespace {

// A key's scan codes alone, with Ctrl and with Alt. Shift leaves the code as it is.
struct NavigationCodes {
  int plain, ctrl, alt;
};
constexpr NavigationCodes kNavigation[] = {
    {scan::kUp, 141, 152},    {scan::kDown, 145, 160}, {scan::kLeft, 115, 155},
    {scan::kRight, 116, 157}, {scan::kHome, 119, 151}, {scan::kEnd, 117, 159},
    {scan::kPgUp, 132, 153},  {scan::kPgDn, 118, 161}, {scan::kIns, 146, 162},
    {scan::kDel, 147, 163},   {kCentre, 143, kCentre},
};

// Keys in the order of their Alt scan codes, from 16; a blank has no key.
constexpr std::string_view kAltLetters = "qwertyuiop[]  asdfghjkl;'` \\zxcvbnm,./";
constexpr int kAltLettersFirst = 16;
constexpr std::string_view kAltDigits = "1234567890-=";
constexpr int kAltDigitsFirst = 120;
constexpr int kAltEnter = 28;
constexpr int kAltBackspace = 14;
constexpr int kAltTab = 165;

// The Russian layout on the same keys as kLatinKeys, so Alt with a Russian
// letter gives the code of the key it lies on.
constexpr std::u32string_view kCyrillicKeys = U"йцукенгшщзхъфывапролджэячсмитьбюё";
constexpr std::string_view kLatinKeys = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";

}  // namespace

Key functionKey(int number, int mods) {
  int scanCode = 0;
  if (number <= 10) {
    const int first = (mods & kAlt)     ? scan::kAltF1
                      : (mods & kCtrl)  ? scan::kCtrlF1
                      : (mods & kShift) ? scan::kShiftF1
                                        : scan::kF1;
    scanCode = first + number - 1;
  } else {
    const int first = (mods & kAlt)     ? scan::kAltF11
                      : (mods & kCtrl)  ? scan::kCtrlF11
                      : (mods & kShift) ? scan::kShiftF11
                                        : scan::kF11;
    scanCode = first + number - 11;
  }
  return Key::extended(static_cast<unsigned char>(scanCode), number);
}

Key navigationKey(int plainCode, int mods) {
  for (const NavigationCodes& codes : kNavigation) {
    if (codes.plain != plainCode) continue;
    const int code = (mods & kAlt) ? codes.alt : (mods & kCtrl) ? codes.ctrl : codes.plain;
    return Key::extended(static_cast<unsigned char>(code));
  }
  return Key::extended(scan::kUnknown);
}

int altScanCode(char32_t c) {
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (c >= U'А' && c <= U'Я') c += U'а' - U'А';
  if (c == U'Ё') c = U'ё';
  if (const auto at = kCyrillicKeys.find(c); at != std::u32string_view::npos) c = kLatinKeys[at];
  if (c == '\r') return kAltEnter;
  if (c == 0x7F || c == '\b') return kAltBackspace;
  if (c == '\t') return kAltTab;
  if (c <= ' ' || c >= 0x7F) return 0;
  const auto ch = static_cast<char>(c);
  if (const auto at = kAltLetters.find(ch); at != std::string_view::npos) {
    return kAltLettersFirst + static_cast<int>(at);
  }
  if (const auto at = kAltDigits.find(ch); at != std::string_view::npos) {
    return kAltDigitsFirst + static_cast<int>(at);
  }
  return 0;
}

}  // namespace magcircuit::pckeys
