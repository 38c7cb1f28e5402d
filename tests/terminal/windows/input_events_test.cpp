// SPDX-License-Identifier: MIT
#include "terminal/windows/input_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "terminal/windows/fake_console.h"

namespace magcircuit {
namespace {

using test::keyDown;
using test::keyUp;
using test::mouseEvent;

// What real Windows puts in a key event's state besides the keys held.
constexpr DWORD kNum = NUMLOCK_ON;
constexpr DWORD kEnh = ENHANCED_KEY;
constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kLCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kRCtrl = RIGHT_CTRL_PRESSED;
constexpr DWORD kLAlt = LEFT_ALT_PRESSED;
constexpr DWORD kRAlt = RIGHT_ALT_PRESSED;

Key ext(int scanCode, int function = 0) {
  return Key::extended(static_cast<unsigned char>(scanCode), function);
}
Key ch(unsigned char code) {
  return Key::ordinary(code);
}

struct Case {
  const char* what;
  INPUT_RECORD event;
  std::vector<Key> keys;
};

void expectKeys(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::vector<Key> got;
    wincon::InputTranslator().translate(c.event, got);
    EXPECT_EQ(got, c.keys) << c.what;
  }
}

TEST(ConsoleKeys, FunctionKeysWithTheStrongestModifierHeld) {
  expectKeys({
      {"F1", keyDown(VK_F1, 0x3B, 0, kNum), {ext(59, 1)}},
      {"Shift+F1", keyDown(VK_F1, 0x3B, 0, kNum | kShift), {ext(84, 1)}},
      {"Ctrl+F5", keyDown(VK_F5, 0x3F, 0, kLCtrl), {ext(98, 5)}},
      {"right Ctrl+F5", keyDown(VK_F5, 0x3F, 0, kRCtrl | kEnh), {ext(98, 5)}},
      {"Alt+F10", keyDown(VK_F10, 0x44, 0, kLAlt), {ext(113, 10)}},
      {"Ctrl+Alt+F1: Alt decides", keyDown(VK_F1, 0x3B, 0, kLAlt | kLCtrl), {ext(104, 1)}},
      {"Shift+Ctrl+F2: Ctrl decides", keyDown(VK_F2, 0x3C, 0, kShift | kLCtrl), {ext(95, 2)}},
      {"F10", keyDown(VK_F10, 0x44, 0), {ext(68, 10)}},
      {"F11", keyDown(VK_F11, 0x57, 0, kNum), {ext(133, 11)}},
      {"Shift+F12", keyDown(VK_F12, 0x58, 0, kShift), {ext(136, 12)}},
      {"Ctrl+F11", keyDown(VK_F11, 0x57, 0, kLCtrl), {ext(137, 11)}},
      {"Alt+F12", keyDown(VK_F12, 0x58, 0, kLAlt), {ext(140, 12)}},
  });
}

TEST(ConsoleKeys, CursorAndEditingKeysOnTheirBlockAndOnTheKeypad) {
  expectKeys({
      {"Up", keyDown(VK_UP, 0x48, 0, kEnh | kNum), {ext(72)}},
      {"Down", keyDown(VK_DOWN, 0x50, 0, kEnh), {ext(80)}},
      {"Left", keyDown(VK_LEFT, 0x4B, 0, kEnh), {ext(75)}},
      {"Right", keyDown(VK_RIGHT, 0x4D, 0, kEnh), {ext(77)}},
      {"Home", keyDown(VK_HOME, 0x47, 0, kEnh), {ext(71)}},
      {"End", keyDown(VK_END, 0x4F, 0, kEnh), {ext(79)}},
      {"Page Up", keyDown(VK_PRIOR, 0x49, 0, kEnh), {ext(73)}},
      {"Page Down", keyDown(VK_NEXT, 0x51, 0, kEnh), {ext(81)}},
      {"Insert", keyDown(VK_INSERT, 0x52, 0, kEnh), {ext(82)}},
      {"Delete", keyDown(VK_DELETE, 0x53, 0, kEnh), {ext(83)}},
      {"Shift+Down", keyDown(VK_DOWN, 0x50, 0, kEnh | kShift), {ext(80)}},
      {"Ctrl+Left", keyDown(VK_LEFT, 0x4B, 0, kEnh | kLCtrl), {ext(115)}},
      {"Ctrl+Home", keyDown(VK_HOME, 0x47, 0, kEnh | kLCtrl), {ext(119)}},
      {"Alt+Up", keyDown(VK_UP, 0x48, 0, kEnh | kLAlt), {ext(152)}},
      // Wine reports the grey arrows so too.
      {"keypad 8, no NumLock", keyDown(VK_UP, 0x48, 0), {ext(72)}},
      {"keypad 2, no NumLock", keyDown(VK_DOWN, 0x50, 0), {ext(80)}},
      {"keypad 5, no NumLock", keyDown(VK_CLEAR, 0x4C, 0), {ext(76)}},
      {"keypad 8, NumLock", keyDown(VK_NUMPAD8, 0x48, '8', kNum), {ch('8')}},
      {"keypad point, Russian layout", keyDown(VK_DECIMAL, 0x53, ',', kNum), {ch('.')}},
      {"keypad point, no NumLock", keyDown(VK_DELETE, 0x53, 0), {ext(83)}},
      {"keypad Enter", keyDown(VK_RETURN, 0x1C, '\r', kEnh | kNum), {ch(13)}},
      {"keypad +", keyDown(VK_ADD, 0x4E, '+', kNum), {ch('+')}},
      {"keypad -", keyDown(VK_SUBTRACT, 0x4A, '-', kNum), {ch('-')}},
  });
}

TEST(ConsoleKeys, OrdinaryKeysAreTheirCodePage866Codes) {
  expectKeys({
      {"Enter", keyDown(VK_RETURN, 0x1C, '\r'), {ch(13)}},
      {"Esc", keyDown(VK_ESCAPE, 0x01, 0x1B), {ch(27)}},
      {"Wine: Esc with no character", keyDown(VK_ESCAPE, 0x01, 0), {ch(27)}},
      {"Backspace", keyDown(VK_BACK, 0x0E, '\b'), {ch(8)}},
      {"Space", keyDown(VK_SPACE, 0x39, ' '), {ch(32)}},
      {"Tab", keyDown(VK_TAB, 0x0F, '\t'), {ch(9)}},
      {"Shift+Tab", keyDown(VK_TAB, 0x0F, '\t', kShift), {ext(15)}},
      {"5", keyDown('5', 0x06, '5', kNum), {ch('5')}},
      {"-", keyDown(VK_OEM_MINUS, 0x0C, '-'), {ch('-')}},
      {".", keyDown(VK_OEM_PERIOD, 0x34, '.'), {ch('.')}},
      {"Russian layout: . on the / key", keyDown(VK_OEM_2, 0x35, '.'), {ch('.')}},
      {"a comma is the point", keyDown(VK_OEM_COMMA, 0x33, ','), {ch('.')}},
      {"Russian layout: Shift+/ types a comma", keyDown(VK_OEM_2, 0x35, ',', kShift), {ch('.')}},
      {"Russian ж", keyDown(VK_OEM_1, 0x27, L'ж'), {ch(0xA6)}},
      {"Russian Shift+Я", keyDown('Z', 0x2C, L'Я', kShift), {ch(0x9F)}},
      {"Russian ё", keyDown(VK_OEM_3, 0x29, L'ё'), {ch(0xF1)}},
      {"Wine: Russian ж with no key code", keyDown(0, 0, L'ж'), {ch(0xA6)}},
      {"Ctrl+A", keyDown('A', 0x1E, 0x01, kLCtrl), {ch(1)}},
      {"Ctrl+Enter", keyDown(VK_RETURN, 0x1C, '\n', kLCtrl), {ch(10)}},
      {"Ctrl+Backspace", keyDown(VK_BACK, 0x0E, 0x7F, kLCtrl), {ch(127)}},
      {"AltGr+Q on a German layout: @", keyDown('Q', 0x10, '@', kRAlt | kLCtrl), {ch('@')}},
      {"held down: repeats counted in one event",
       [] {
         INPUT_RECORD r = keyDown('7', 0x08, '7');
         r.Event.KeyEvent.wRepeatCount = 3;
         return r;
       }(),
       {ch('7'), ch('7'), ch('7')}},
  });
}

TEST(ConsoleKeys, AltWithAKeyIsTheKeysPlaceWhateverTheLayout) {
  expectKeys({
      {"Alt+A", keyDown('A', 0x1E, 'a', kLAlt), {ext(30)}},
      {"Alt+ф, the same key in Russian", keyDown('A', 0x1E, L'ф', kLAlt), {ext(30)}},
      {"Alt+Q", keyDown('Q', 0x10, 'q', kLAlt), {ext(16)}},
      {"Alt+M", keyDown('M', 0x32, 'm', kLAlt), {ext(50)}},
      {"Alt+1", keyDown('1', 0x02, '1', kLAlt), {ext(120)}},
      {"Alt+0", keyDown('0', 0x0B, '0', kLAlt), {ext(129)}},
      {"Alt+=", keyDown(VK_OEM_PLUS, 0x0D, '=', kLAlt), {ext(131)}},
      {"Alt+Backspace", keyDown(VK_BACK, 0x0E, '\b', kLAlt), {ext(14)}},
      {"Wine: Alt+ф with no key code", keyDown(0, 0, L'ф', kLAlt), {ext(30)}},
  });
}

TEST(ConsoleKeys, NoKeyForReleasesModifiersDeadKeysAndWhatTheCodePageLacks) {
  expectKeys({
      {"F1 let go", keyUp(VK_F1, 0x3B, 0), {}},
      {"a let go", keyUp('A', 0x1E, 'a'), {}},
      {"Shift", keyDown(VK_SHIFT, 0x2A, 0, kShift), {}},
      {"Ctrl", keyDown(VK_CONTROL, 0x1D, 0, kLCtrl), {}},
      {"Alt", keyDown(VK_MENU, 0x38, 0, kLAlt), {}},
      {"AltGr's Alt", keyDown(VK_MENU, 0x38, 0, kRAlt | kLCtrl | kEnh), {}},
      {"Caps Lock", keyDown(VK_CAPITAL, 0x3A, 0, CAPSLOCK_ON), {}},
      {"Num Lock", keyDown(VK_NUMLOCK, 0x45, 0, kEnh | kNum), {}},
      {"Windows key", keyDown(VK_LWIN, 0x5B, 0, kEnh), {}},
      {"menu key", keyDown(VK_APPS, 0x5D, 0, kEnh), {}},
      {"Pause", keyDown(VK_PAUSE, 0x45, 0), {}},
      {"dead ^ on a German layout", keyDown(VK_OEM_5, 0x29, 0), {}},
      {"€", keyDown(0, 0, L'€'), {}},
      {"Alt+keypad digit", keyDown(VK_NUMPAD1, 0x4F, 0, kLAlt | kNum), {}},
      {"Alt+keypad 1, no NumLock", keyDown(VK_END, 0x4F, 0, kLAlt), {}},
  });
}

TEST(ConsoleKeys, AltLetGoAfterAKeypadNumberTypesItsCharacter) {
  // Alt+166 types ж in a console of code page 866: the character comes with
  // the release of Alt.
  expectKeys({{"Alt let go with ж", keyUp(VK_MENU, 0x38, L'ж', kNum), {ch(0xA6)}}});
}

TEST(ConsoleMouse, ALeftPressOnACellIsAClickInScreenCoordinates) {
  wincon::InputTranslator input;
  input.setOrigin(COORD{10, 2});  // the screen centred in a 100 x 30 window
  std::vector<Key> got;
  input.translate(mouseEvent(10, 2, FROM_LEFT_1ST_BUTTON_PRESSED), got);
  input.translate(mouseEvent(12, 3, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED), got);  // a drag
  input.translate(mouseEvent(12, 3, 0), got);                                          // let go
  input.translate(mouseEvent(89, 26, FROM_LEFT_1ST_BUTTON_PRESSED), got);
  input.translate(mouseEvent(89, 26, 0), got);
  input.translate(mouseEvent(89, 26, FROM_LEFT_1ST_BUTTON_PRESSED, DOUBLE_CLICK), got);
  EXPECT_EQ(got, (std::vector<Key>{Key::click(1, 1), Key::click(25, 80), Key::click(25, 80)}));
}

TEST(ConsoleMouse, NoClickOutsideTheScreenOrFromOtherButtonsAndTheWheel) {
  wincon::InputTranslator input;
  input.setOrigin(COORD{10, 2});
  std::vector<Key> got;
  input.translate(mouseEvent(9, 5, FROM_LEFT_1ST_BUTTON_PRESSED), got);  // left of the screen
  input.translate(mouseEvent(9, 5, 0), got);
  input.translate(mouseEvent(90, 5, FROM_LEFT_1ST_BUTTON_PRESSED), got);  // right of it
  input.translate(mouseEvent(90, 5, 0), got);
  input.translate(mouseEvent(20, 1, FROM_LEFT_1ST_BUTTON_PRESSED), got);  // above it
  input.translate(mouseEvent(20, 1, 0), got);
  input.translate(mouseEvent(20, 5, RIGHTMOST_BUTTON_PRESSED), got);
  input.translate(mouseEvent(20, 5, 0), got);
  input.translate(mouseEvent(20, 5, 0x00780000 | FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_WHEELED), got);
  EXPECT_TRUE(got.empty()) << got.size();
}

}  // namespace
}  // namespace magcircuit
