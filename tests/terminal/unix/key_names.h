// SPDX-License-Identifier: MIT
#pragma once
// Keys by the names a user gives them ("Ctrl+Up", "Alt+F1", "Shift+Tab"),
// with the PC's scan codes written out once here, so that tests say which
// key they mean and failures print it by name.
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key.h"

namespace magcircuit::test_keys {

struct NamedKey {
  std::string name;
  Key key;
};

inline std::vector<NamedKey> buildKeyNames() {
  std::vector<NamedKey> keys;
  const auto ext = [&keys](std::string name, int code, int function = 0) {
    keys.push_back({std::move(name), Key::extended(static_cast<unsigned char>(code), function)});
  };
  struct Pad {
    const char* name;
    int plain, ctrl, alt;
  };
  const Pad pad[] = {
      {"Home", 71, 119, 151},   {"Up", 72, 141, 152},     {"Page Up", 73, 132, 153},
      {"Left", 75, 115, 155},   {"Keypad 5", 76, 143, 0}, {"Right", 77, 116, 157},
      {"End", 79, 117, 159},    {"Down", 80, 145, 160},   {"Page Down", 81, 118, 161},
      {"Insert", 82, 146, 162}, {"Delete", 83, 147, 163},
  };
  for (const Pad& p : pad) {
    ext(p.name, p.plain);
    ext(std::string("Ctrl+") + p.name, p.ctrl);
    if (p.alt != 0) ext(std::string("Alt+") + p.name, p.alt);
  }
  // F1..F10 from 59, 84, 94, 104 and F11, F12 from 133, 135, 137, 139.
  const char* const mods[] = {"", "Shift+", "Ctrl+", "Alt+"};
  const int firstF1[] = {59, 84, 94, 104};
  const int firstF11[] = {133, 135, 137, 139};
  for (int m = 0; m < 4; ++m) {
    for (int n = 1; n <= 12; ++n) {
      const int code = n <= 10 ? firstF1[m] + n - 1 : firstF11[m] + n - 11;
      ext(mods[m] + ("F" + std::to_string(n)), code, n);
    }
  }
  // Alt with a letter, digit or sign: the scan code of the key it is on.
  const std::string_view rows[] = {"QWERTYUIOP[]", "ASDFGHJKL;'`", "\\ZXCVBNM,./"};
  const int rowStart[] = {16, 30, 43};
  for (int r = 0; r < 3; ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      ext(std::string("Alt+") + rows[r][i], rowStart[r] + static_cast<int>(i));
    }
  }
  const std::string_view digits = "1234567890-=";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    ext(std::string("Alt+") + digits[i], 120 + static_cast<int>(i));
  }
  ext("Alt+Enter", 28);
  ext("Alt+Backspace", 14);
  ext("Alt+Tab", 165);
  ext("Shift+Tab", 15);
  ext("Ctrl+Space", 3);
  ext("Unknown", 255);
  keys.push_back({"Enter", Key::ordinary(13)});
  keys.push_back({"Esc", Key::ordinary(27)});
  keys.push_back({"Backspace", Key::ordinary(8)});
  keys.push_back({"Tab", Key::ordinary(9)});
  return keys;
}

inline const std::vector<NamedKey>& keyNames() {
  static const std::vector<NamedKey> names = buildKeyNames();
  return names;
}

// The key of a name; an unknown name is a mistake in the test.
inline Key key(std::string_view name) {
  for (const NamedKey& named : keyNames()) {
    if (named.name == name) return named.key;
  }
  throw std::invalid_argument("no key is named " + std::string(name));
}

// A key's name; characters as themselves or by their code page 866 code.
inline std::string nameOf(const Key& k) {
  for (const NamedKey& named : keyNames()) {
    if (named.key == k) return named.name;
  }
  if (k.text.size() == 1) {
    const auto c = static_cast<unsigned char>(k.text[0]);
    if (c > 0x20 && c < 0x7F) return std::string("'") + k.text + "'";
    return "character " + std::to_string(c);
  }
  if (k.isExtended()) {
    return "scan code " + std::to_string(static_cast<unsigned char>(k.text[1])) +
           (k.function != 0 ? " (F" + std::to_string(k.function) + ")" : "");
  }
  return "no key";
}

}  // namespace magcircuit::test_keys

namespace magcircuit {

// Keys printed by name in failure messages.
inline void PrintTo(const Key& key, std::ostream* os) {
  *os << test_keys::nameOf(key);
}

}  // namespace magcircuit
