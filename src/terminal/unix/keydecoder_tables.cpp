// Which key each complete escape sequence names.
#include <string_view>

#include "terminal/pc_keys.h"
#include "terminal/unix/keydecoder.h"

namespace magcircuit::keymap {
namespace {

using pckeys::kCentre;
using pckeys::kShiftTab;

// The keypad's other keys in application mode: ESC O and the final byte.
constexpr std::string_view kKeypadFinals = "MkmnjolXI";
constexpr std::string_view kKeypadKeys = "\r+-.*/,=\t";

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
      return pckeys::functionKey(name.code, name.mods);
    case KeyName::Kind::Navigation:
      return pckeys::navigationKey(name.code, name.mods);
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
  const int code = pckeys::altScanCode(character);
  return Key::extended(static_cast<unsigned char>(code != 0 ? code : scan::kUnknown));
}

}  // namespace magcircuit::keymap
