// SPDX-License-Identifier: MIT
#include "terminal/web/dom_keys.h"

#include <string>
#include <utility>

#include "screen/cp866.h"
#include "terminal/pc_keys.h"

namespace magcircuit {
namespace {

constexpr std::pair<std::string_view, int> kNavigationKeys[] = {
    {"ArrowUp", scan::kUp},       {"ArrowDown", scan::kDown}, {"ArrowLeft", scan::kLeft},
    {"ArrowRight", scan::kRight}, {"Home", scan::kHome},      {"End", scan::kEnd},
    {"PageUp", scan::kPgUp},      {"PageDown", scan::kPgDn},  {"Insert", scan::kIns},
    {"Delete", scan::kDel},       {"Clear", pckeys::kCentre},
};

constexpr std::pair<std::string_view, unsigned char> kControlKeys[] = {
    {"Enter", 13},
    {"Escape", 27},
    {"Backspace", 8},
    {"Tab", 9},
};

// The unshifted Latin character of a physical key, for Alt with it; the
// browser's `key` with Alt differs between systems, the physical key does not.
constexpr std::pair<std::string_view, char> kPunctuationCodes[] = {
    {"Minus", '-'},      {"Equal", '='},  {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'},  {"Quote", '\''}, {"Backquote", '`'},   {"Backslash", '\\'},
    {"Comma", ','},      {"Period", '.'}, {"Slash", '/'},       {"Enter", '\r'},
    {"Backspace", '\b'}, {"Tab", '\t'},
};

int modifiers(const DomKey& e) {
  return (e.shift ? pckeys::kShift : 0) | (e.ctrl ? pckeys::kCtrl : 0) | (e.alt ? pckeys::kAlt : 0);
}

// "F1".."F12" as 1..12, 0 for any other name.
int functionNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int number = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= 12 ? number : 0;
}

char32_t latinOfPhysicalKey(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key"))
    return static_cast<char32_t>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.starts_with("Digit")) return static_cast<char32_t>(code[5]);
  for (const auto& [name, c] : kPunctuationCodes) {
    if (name == code) return static_cast<char32_t>(c);
  }
  return 0;
}

std::optional<Key> altKey(const DomKey& e) {
  const int scanCode = pckeys::altScanCode(latinOfPhysicalKey(e.code));
  if (scanCode == 0) return std::nullopt;
  return Key::extended(static_cast<unsigned char>(scanCode));
}

// A key that types one character of code page 866. A decimal comma (a
// Russian keyboard's, a numeric keypad's decimal key) is the program's
// decimal point: the program reads no comma anywhere, and one dropped from
// "1,5" would leave a value ten times too large.
std::optional<Key> typedKey(std::string_view key) {
  if (key == ",") return Key::ordinary('.');
  const std::string code = cp(key);
  if (code.size() != 1 || (code[0] == '?' && key != "?")) return std::nullopt;
  const auto byte = static_cast<unsigned char>(code[0]);
  if (byte < 32) return std::nullopt;  // not one character after all
  return Key::ordinary(byte);
}

}  // namespace

std::optional<Key> keyFromDom(const DomKey& e) {
  const int mods = modifiers(e);
  if (const int number = functionNumber(e.key)) return pckeys::functionKey(number, mods);
  for (const auto& [name, plain] : kNavigationKeys) {
    if (name == e.key) return pckeys::navigationKey(plain, mods);
  }
  // Ctrl with Alt is AltGr on many systems: the character it types counts.
  if (e.alt && !e.ctrl) return altKey(e);
  if (e.key == "Tab" && e.shift) return Key::extended(pckeys::kShiftTab);
  for (const auto& [name, byte] : kControlKeys) {
    if (name == e.key) return Key::ordinary(byte);
  }
  if (e.ctrl && !e.alt) return std::nullopt;  // the browser's and the system's shortcuts
  return typedKey(e.key);
}

}  // namespace magcircuit
