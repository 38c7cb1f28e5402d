// SPDX-License-Identifier: MIT
#include "report/html_text.h"

#include <array>
#include <charconv>
#include <utility>

#include "screen/cp866.h"

namespace magcircuit {
namespace {

constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
    {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}}};

// A numeric reference "&#NNN;" or "&#xHH;" (of the Basic Multilingual
// Plane) at the start of `rest`: its length, and the character appended to
// `out`; 0 when there is none.
std::size_t numericReference(std::string_view rest, std::string& out) {
  if (!rest.starts_with("&#")) return 0;
  const bool hex = rest.size() > 2 && (rest[2] == 'x' || rest[2] == 'X');
  const std::size_t digits = hex ? 3 : 2;
  const std::size_t end = rest.find(';', digits);
  if (end == std::string_view::npos || end == digits || end > digits + 8) return 0;
  unsigned code = 0;
  const auto [at, error] =
      std::from_chars(rest.data() + digits, rest.data() + end, code, hex ? 16 : 10);
  if (error != std::errc() || at != rest.data() + end || code == 0 || code > 0xFFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  appendUtf8(out, static_cast<char32_t>(code));
  return end + 1;
}

}  // namespace

std::string htmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string htmlUnescaped(std::string_view html) {
  std::string out;
  while (!html.empty()) {
    bool replaced = false;
    if (html[0] == '&') {
      for (const auto& [reference, character] : kNamed) {
        if (html.starts_with(reference)) {
          out += character;
          html.remove_prefix(reference.size());
          replaced = true;
          break;
        }
      }
      if (!replaced) {
        if (const std::size_t length = numericReference(html, out); length > 0) {
          html.remove_prefix(length);
          replaced = true;
        }
      }
    }
    if (!replaced) {
      out += html[0];
      html.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace magcircuit
