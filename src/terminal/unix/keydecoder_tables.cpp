// Which key each complete escape sequence names, and the PC scan code of each
// key with its modifiers.
#include <string_view>

#include "terminal/unix/keydecoder.h"

namespace magcircuit::keymap {
namespace {

inline constexpr int kCentre = 76;  // keypad 5 with the keypad not in number mode
inline constexpr int kShiftTab = 15;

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

// The keypad's other keys in application mode: ESC O and the final byte.
constexpr std::string_view kKeypadFinals = "MkmnjolXI";
constexpr std::string_view kKeypadKeys = "\r+-.*/,=\t";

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

KeyName named(KeyName::Kind kind, int code, int mods = 0) {
  return KeyName{kind, code, mods, 0};
}
KeyName navigation(int code, int mods) {
  return named(KeyName::Kind::Navigation, code, mods);
}
KeyName function(int number, int mods) {
  return named(KeyName::Kind::Function, number, mods);
}
KeyName character(int c) {
  return named(KeyName::Kind::Char, c);
}
KeyName unknown() {
  return KeyName{};
}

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

// The arrow, Home, End and keypad-centre letters that CSI and SS3 share.
int navigationLetter(unsigned char final) {
  switch (final) {
    case 'A':
      return scan::kUp;
    case 'B':
      return scan::kDown;
    case 'C':
      return scan::kRight;
    case 'D':
      return scan::kLeft;
    case 'H':
      return scan::kHome;
    case 'F':
      return scan::kEnd;
    case 'E':
      return kCentre;
    default:
      return 0;
  }
}

// Sequences ending in ~ (and rxvt's $ ^ @ for Shift, Ctrl, Ctrl+Shift).
KeyName tildeKey(int number, int mods, unsigned char final, TerminalFlavor flavor) {
  switch (number) {
    case 1:
    case 7:
      return navigation(scan::kHome, mods);
    case 2:
      return navigation(scan::kIns, mods);
    case 3:
      return navigation(scan::kDel, mods);
    case 4:
    case 8:
      return navigation(scan::kEnd, mods);
    case 5:
      return navigation(scan::kPgUp, mods);
    case 6:
      return navigation(scan::kPgDn, mods);
    default:
      break;
  }
  if (number >= 11 && number <= 15) return function(number - 10, mods);
  if (number >= 17 && number <= 21) return function(number - 11, mods);
  if (number == 23 || number == 24) {
    const int low = number - 22;  // F1 or F2
    // rxvt marks its real F11/F12 with Shift by $ or @; plain 23~ is Shift+F1 there.
    const bool realF11 = flavor == TerminalFlavor::Xterm ||
                         (flavor == TerminalFlavor::Rxvt && (final == '$' || final == '@'));
    if (realF11) return function(low + 10, mods);
    KeyName name = function(low, mods | kShift);
    if (flavor == TerminalFlavor::LinuxConsole) name.unshifted = low + 10;
    return name;
  }
  // What the VT220 called F13..F20 is Shift+F3..F10 on every keyboard we meet.
  constexpr int kShiftedFrom25[] = {3, 4, 0, 5, 6, 0, 7, 8, 9, 10};
  if (number >= 25 && number <= 34 && kShiftedFrom25[number - 25] != 0) {
    return function(kShiftedFrom25[number - 25], mods | kShift);
  }
  return unknown();
}

int suffixModifiers(unsigned char final) {
  switch (final) {
    case '$':
      return kShift;
    case '^':
      return kCtrl;
    case '@':
      return kCtrl | kShift;
    default:
      return 0;
  }
}

// ESC [ 1 ; m X: the modifier of an arrow, Home, End or F1..F4; -1 when the
// parameters are not of that form (a report, a cursor movement).
int letterModifiers(const SequenceParams& params) {
  if (params.fields == 1) return params.any ? -1 : 0;
  if (params.fields == 2 && params.at(0) <= 1) return modifiersFromParam(params.at(1));
  return -1;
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

}  // namespace

int modifiersFromParam(int param) {
  if (param < 2) return 0;
  const int bits = param - 1;
  constexpr int kMeta = 8;
  return (bits & (kShift | kAlt | kCtrl)) | ((bits & kMeta) ? kAlt : 0);
}

KeyName csiKeyName(const SequenceParams& params, unsigned char final, TerminalFlavor flavor) {
  switch (final) {
    case '~':
    case '$':
    case '^':
    case '@':
      if (params.fields > 2) return unknown();
      return tildeKey(params.at(0), suffixModifiers(final) | modifiersFromParam(params.at(1)),
                      final, flavor);
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F':
    case 'E': {
      const int mods = letterModifiers(params);
      return mods < 0 ? unknown() : navigation(navigationLetter(final), mods);
    }
    case 'G':  // keypad 5 on the Linux console
      return params.any ? unknown() : navigation(kCentre, 0);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      // Only the modified form: ESC [ P is Pause on the Linux console, and
      // ESC [ r ; c R without a modifier is a cursor position report.
      if (params.fields != 2 || params.at(0) > 1 || params.at(1) < 2) return unknown();
      return function(final - 'P' + 1, modifiersFromParam(params.at(1)));
    case 'Z':
      return named(KeyName::Kind::Scan, kShiftTab);
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt's Shift+arrows
      if (params.any) return unknown();
      return navigation(navigationLetter(final - 'a' + 'A'), kShift);
    default:
      return unknown();
  }
}

KeyName ss3KeyName(const SequenceParams& params, unsigned char final) {
  const int mods = params.any ? modifiersFromParam(params.at(params.fields - 1)) : 0;
  if (const int code = navigationLetter(final)) return navigation(code, mods);
  if (final >= 'P' && final <= 'S') return function(final - 'P' + 1, mods);
  if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl+arrows
    return navigation(navigationLetter(final - 'a' + 'A'), mods | kCtrl);
  }
  if (final >= 'p' && final <= 'y') return character('0' + (final - 'p'));
  if (const auto at = kKeypadFinals.find(static_cast<char>(final)); at != std::string_view::npos) {
    return character(kKeypadKeys[at]);
  }
  return unknown();
}

KeyName linuxFunctionName(unsigned char final) {
  if (final >= 'A' && final <= 'E') return function(final - 'A' + 1, 0);
  return unknown();
}

Key keyFor(const KeyName& name) {
  switch (name.kind) {
    case KeyName::Kind::Function:
      return functionKey(name.code, name.mods);
    case KeyName::Kind::Navigation:
      return navigationKey(name.code, name.mods);
    case KeyName::Kind::Char:
      if (name.mods & kAlt) return altKey(static_cast<char32_t>(name.code));
      return Key::ordinary(static_cast<unsigned char>(name.code));
    case KeyName::Kind::Scan:
      return Key::extended(static_cast<unsigned char>(name.code));
    case KeyName::Kind::Unknown:
      break;
  }
  return Key::extended(scan::kUnknown);
}

Key altKey(char32_t character) {
  const int code = altScanCode(character);
  return Key::extended(static_cast<unsigned char>(code != 0 ? code : scan::kUnknown));
}

}  // namespace magcircuit::keymap
