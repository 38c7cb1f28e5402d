// SPDX-License-Identifier: MIT
#include "support/key_names.h"

namespace magcircuit::test {
namespace {

// Function keys: F1..F10 in four rows of ten scan codes, with no modifier,
// Shift, Ctrl and Alt; F11 and F12 in pairs after them.
std::string functionKeyName(int code) {
  struct Block {
    int first;
    const char* modifier;
  };
  for (const Block b : {Block{scan::kF1, ""}, Block{scan::kShiftF1, "Shift+"},
                        Block{scan::kCtrlF1, "Ctrl+"}, Block{scan::kAltF1, "Alt+"}}) {
    if (code >= b.first && code < b.first + 10) {
      return b.modifier + std::string("F") + std::to_string(code - b.first + 1);
    }
  }
  struct Pair {
    int f11;
    const char* modifier;
  };
  for (const Pair p : {Pair{scan::kF11, ""}, Pair{scan::kShiftF11, "Shift+"},
                       Pair{scan::kCtrlF11, "Ctrl+"}, Pair{scan::kAltF11, "Alt+"}}) {
    if (code == p.f11 || code == p.f11 + 1) {
      return p.modifier + std::string("F") + std::to_string(code - p.f11 + 11);
    }
  }
  return "";
}

std::string extendedKeyName(int code) {
  switch (code) {
    case scan::kHome:
      return "Home";
    case scan::kUp:
      return "Up";
    case scan::kPgUp:
      return "Page Up";
    case scan::kLeft:
      return "Left";
    case scan::kRight:
      return "Right";
    case scan::kEnd:
      return "End";
    case scan::kDown:
      return "Down";
    case scan::kPgDn:
      return "Page Down";
    case scan::kIns:
      return "Insert";
    case scan::kDel:
      return "Delete";
    case scan::kUnknown:
      return "an unknown sequence";
    default:
      break;
  }
  const std::string name = functionKeyName(code);
  return name.empty() ? "extended key " + std::to_string(code) : name;
}

std::string ordinaryKeyName(unsigned char c) {
  switch (c) {
    case '\r':
      return "Enter";
    case 27:
      return "Esc";
    case ' ':
      return "Space";
    case 8:
      return "Backspace";
    case '\t':
      return "Tab";
    default:
      break;
  }
  if (c < 0x20 || c >= 0x7F) return "code " + std::to_string(c);
  return std::string(1, static_cast<char>(c));
}

}  // namespace

std::string keyName(const std::string& keyText) {
  if (keyText.size() == 2 && keyText[0] == '\0') {
    return extendedKeyName(static_cast<unsigned char>(keyText[1]));
  }
  if (keyText.size() == 1) return ordinaryKeyName(static_cast<unsigned char>(keyText[0]));
  return keyText.empty() ? "no key" : keyText;
}

std::string keyName(const Key& key) {
  if (key.isClick()) {
    return "click at " + std::to_string(key.clickRow) + "," + std::to_string(key.clickCol);
  }
  return keyName(key.text);
}

}  // namespace magcircuit::test
