// SPDX-License-Identifier: MIT
#include "terminal/windows/input_events.h"

#include <optional>

#include "screen/cells.h"
#include "screen/cp866.h"
#include "terminal/pc_keys.h"

namespace magcircuit::wincon {
namespace {

int modifiersOf(DWORD state) {
  int mods = 0;
  if (state & SHIFT_PRESSED) mods |= pckeys::kShift;
  if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) mods |= pckeys::kCtrl;
  if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) mods |= pckeys::kAlt;
  return mods;
}

bool isModifierOrLock(WORD vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

// The plain scan code of an editing or cursor key, on its own block or on
// the keypad out of number mode; 0 for other keys.
int navigationCode(WORD vk) {
  switch (vk) {
    case VK_UP:
      return scan::kUp;
    case VK_DOWN:
      return scan::kDown;
    case VK_LEFT:
      return scan::kLeft;
    case VK_RIGHT:
      return scan::kRight;
    case VK_HOME:
      return scan::kHome;
    case VK_END:
      return scan::kEnd;
    case VK_PRIOR:
      return scan::kPgUp;
    case VK_NEXT:
      return scan::kPgDn;
    case VK_INSERT:
      return scan::kIns;
    case VK_DELETE:
      return scan::kDel;
    case VK_CLEAR:
      return pckeys::kCentre;
    default:
      return 0;
  }
}

// Alt with the keypad's digit keys types a character by its number; the
// character comes when Alt is let go, the digits give no key.
bool isAltNumpadDigit(const KEY_EVENT_RECORD& event) {
  const WORD vk = event.wVirtualKeyCode;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return true;
  const bool enhanced = event.dwControlKeyState & ENHANCED_KEY;
  return !enhanced && navigationCode(vk) != 0 && vk != VK_DELETE;
}

// The scan code Alt gives with a key, from the key's place on the keyboard:
// the same whatever the layout (Alt+Ж is Alt+;). Wine reports no place for
// characters outside ASCII, so there the character decides.
int altCode(const KEY_EVENT_RECORD& event) {
  const int place = event.wVirtualScanCode;
  constexpr int kAltDigitsFirst = 120;  // Alt+1 .. Alt+= are 120..131
  constexpr int kAltTab = 165;
  constexpr int kTabPlace = 15;
  if (place >= 2 && place <= 13) return place - 2 + kAltDigitsFirst;
  if (place == kTabPlace) return kAltTab;
  if (place == 14 || (place >= 16 && place <= 53)) return place;  // Backspace, letters, Enter
  return pckeys::altScanCode(event.uChar.UnicodeChar);
}

std::optional<Key> characterKey(wchar_t ch) {
  // Control characters (Enter, Esc, Ctrl+letter) are their own codes; the
  // code page's glyphs for 1..31 are for showing, not for typing.
  if (ch < 0x80) return Key::ordinary(pckeys::typedKey(static_cast<unsigned char>(ch)));
  const int code = unicodeToCp866(static_cast<char32_t>(ch));
  if (code <= 0) return std::nullopt;  // a character the code page lacks
  return Key::ordinary(static_cast<unsigned char>(code));
}

// The control codes of keys that type one, for consoles that report the
// key without its character (Wine's Esc).
int controlCode(WORD vk) {
  switch (vk) {
    case VK_ESCAPE:
      return 27;
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    default:
      return 0;
  }
}

std::optional<Key> keyOf(const KEY_EVENT_RECORD& event) {
  const WORD vk = event.wVirtualKeyCode;
  const wchar_t ch = event.uChar.UnicodeChar;
  if (!event.bKeyDown) {
    // Alt let go after a number typed on the keypad: the character it names.
    if (vk == VK_MENU && ch != 0) return characterKey(ch);
    return std::nullopt;
  }
  if (isModifierOrLock(vk)) return std::nullopt;
  const int mods = modifiersOf(event.dwControlKeyState);
  if (vk >= VK_F1 && vk <= VK_F12) return pckeys::functionKey(vk - VK_F1 + 1, mods);
  if ((mods & pckeys::kAlt) && !(mods & pckeys::kCtrl) && isAltNumpadDigit(event)) {
    return std::nullopt;
  }
  if (const int code = navigationCode(vk)) return pckeys::navigationKey(code, mods);
  // The keypad's point is a point in every layout (the Russian one types a comma).
  if (vk == VK_DECIMAL) return Key::ordinary('.');
  if (vk == VK_TAB && (mods & pckeys::kShift) && !(mods & pckeys::kAlt)) {
    return Key::extended(pckeys::kShiftTab);
  }
  // Right Alt on many layouts is Ctrl+Alt and types a character of its own.
  const bool altGrCharacter = (mods & pckeys::kCtrl) && ch != 0;
  if ((mods & pckeys::kAlt) && !altGrCharacter) {
    if (const int code = altCode(event)) return Key::extended(static_cast<unsigned char>(code));
  }
  if (ch != 0) return characterKey(ch);
  if (const int code = controlCode(vk)) return Key::ordinary(static_cast<unsigned char>(code));
  return std::nullopt;  // a dead key, Pause, the menu key, ...
}

}  // namespace

void keysOf(const KEY_EVENT_RECORD& event, std::vector<Key>& out) {
  const std::optional<Key> key = keyOf(event);
  if (!key) return;
  const int times = event.wRepeatCount > 0 ? event.wRepeatCount : 1;
  for (int i = 0; i < times; ++i) out.push_back(*key);
}

void InputTranslator::translate(const INPUT_RECORD& record, std::vector<Key>& out) {
  if (record.EventType == KEY_EVENT) keysOf(record.Event.KeyEvent, out);
  if (record.EventType == MOUSE_EVENT) mouse(record.Event.MouseEvent, out);
}

void InputTranslator::mouse(const MOUSE_EVENT_RECORD& event, std::vector<Key>& out) {
  // The wheel's events carry its turn in the button state: no press there.
  if (event.dwEventFlags & (MOUSE_WHEELED | MOUSE_HWHEELED)) return;
  const bool down = event.dwButtonState & FROM_LEFT_1ST_BUTTON_PRESSED;
  const bool pressed = down && !leftDown_;
  leftDown_ = down;
  if (!pressed) return;
  const int row = event.dwMousePosition.Y - origin_.Y + 1;
  const int col = event.dwMousePosition.X - origin_.X + 1;
  if (map_) {
    if (const auto cell = map_(row, col)) out.push_back(Key::click(cell->first, cell->second));
  } else if (row >= 1 && row <= kRows && col >= 1 && col <= kCols) {
    out.push_back(Key::click(row, col));
  }
}

}  // namespace magcircuit::wincon
