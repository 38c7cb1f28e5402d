// SPDX-License-Identifier: MIT
#include "terminal/web/dom_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screen/cp866.h"

namespace magcircuit {
namespace {

struct KeyCase {
  DomKey event;
  std::optional<Key> expected;
};

std::string describe(const DomKey& e) {
  return std::string(e.key) + " / " + std::string(e.code) + (e.shift ? " +Shift" : "") +
         (e.ctrl ? " +Ctrl" : "") + (e.alt ? " +Alt" : "");
}

void expectKeys(std::initializer_list<KeyCase> cases) {
  for (const KeyCase& c : cases) EXPECT_EQ(keyFromDom(c.event), c.expected) << describe(c.event);
}

Key ordinary(unsigned char code) {
  return Key::ordinary(code);
}

TEST(DomKeys, TheKeysOfTheEntryFieldAndTheMenu) {
  expectKeys({
      {{"0", "Digit0"}, ordinary('0')},
      {{"9", "Numpad9"}, ordinary('9')},
      {{"-", "Minus"}, ordinary('-')},
      {{".", "Period"}, ordinary('.')},
      {{"+", "NumpadAdd"}, ordinary('+')},
      {{" ", "Space"}, ordinary(' ')},
      {{"Enter", "Enter"}, ordinary(13)},
      {{"Enter", "NumpadEnter"}, ordinary(13)},
      {{"Backspace", "Backspace"}, ordinary(8)},
      {{"Escape", "Escape"}, ordinary(27)},
      {{"Tab", "Tab"}, ordinary(9)},
      {{"Tab", "Tab", true}, Key::extended(15)},
      {{"ArrowUp", "ArrowUp"}, Key::extended(scan::kUp)},
      {{"ArrowDown", "Numpad2"}, Key::extended(scan::kDown)},
      {{"ArrowLeft", "ArrowLeft"}, Key::extended(scan::kLeft)},
      {{"ArrowRight", "ArrowRight"}, Key::extended(scan::kRight)},
      {{"ArrowLeft", "ArrowLeft", false, true}, Key::extended(115)},
      {{"Home", "Home", false, false, true}, Key::extended(151)},
      {{"Delete", "Delete"}, Key::extended(scan::kDel)},
  });
}

// "1,5" must not become "15": every way a decimal comma arrives is the point.
TEST(DomKeys, ADecimalCommaIsThePoint) {
  expectKeys({
      {{",", "Comma"}, ordinary('.')},
      {{",", "Slash", true}, ordinary('.')},  // a Russian layout's Shift+"."
      {{",", "NumpadDecimal"}, ordinary('.')},
      {{".", "NumpadDecimal"}, ordinary('.')},
      {{"Delete", "NumpadDecimal"}, Key::extended(scan::kDel)},  // the keypad out of number mode
  });
}

TEST(DomKeys, FunctionKeysWithEachModifierKeepTheirNumber) {
  expectKeys({
      {{"F1", "F1"}, Key::extended(59, 1)},
      {{"F5", "F5"}, Key::extended(63, 5)},
      {{"F10", "F10"}, Key::extended(68, 10)},
      {{"F1", "F1", true}, Key::extended(84, 1)},
      {{"F10", "F10", false, true}, Key::extended(103, 10)},
      {{"F5", "F5", false, false, true}, Key::extended(108, 5)},
      {{"F11", "F11"}, Key::extended(133, 11)},
      {{"F12", "F12", true}, Key::extended(136, 12)},
      {{"F12", "F12", false, false, true}, Key::extended(140, 12)},
      {{"F13", "F13"}, std::nullopt},
  });
}

TEST(DomKeys, RussianLettersAndAltByThePhysicalKey) {
  expectKeys({
      {{"й", "KeyQ"}, ordinary(static_cast<unsigned char>(cp("й")[0]))},
      {{"Я", "KeyZ", true}, ordinary(static_cast<unsigned char>(cp("Я")[0]))},
      {{"ё", "Backquote"}, ordinary(static_cast<unsigned char>(cp("ё")[0]))},
      {{"1", "Digit1", false, false, true}, Key::extended(120)},
      {{"¡", "Digit1", false, false, true}, Key::extended(120)},  // a Mac's Option+1
      {{"0", "Digit0", false, false, true}, Key::extended(129)},
      {{"й", "KeyQ", false, false, true}, Key::extended(16)},
      {{"Enter", "Enter", false, false, true}, Key::extended(28)},
      {{"@", "KeyQ", false, true, true}, ordinary('@')},  // AltGr types a character
  });
}

TEST(DomKeys, KeysLeftToTheBrowser) {
  expectKeys({
      {{"Shift", "ShiftLeft", true}, std::nullopt},
      {{"Control", "ControlLeft", false, true}, std::nullopt},
      {{"Alt", "AltLeft", false, false, true}, std::nullopt},
      {{"c", "KeyC", false, true}, std::nullopt},
      {{"r", "KeyR", false, true}, std::nullopt},
      {{"Dead", "Quote"}, std::nullopt},
      {{"Unidentified", ""}, std::nullopt},
      {{"€", "KeyE"}, std::nullopt},  // not in code page 866
      {{"CapsLock", "CapsLock"}, std::nullopt},
  });
}

}  // namespace
}  // namespace magcircuit
