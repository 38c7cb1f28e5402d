// SPDX-License-Identifier: MIT
#pragma once
// The TOML reader's whitespace test has no answer for some characters
// beyond ASCII (Latin-1 and Cyrillic letters among them), and what it does
// then is undefined; it may ask about any character near an error, inside a
// string too. So the reader is given only ASCII: every character beyond it
// is written as an escape inside a string ("\u0412"), a string without
// escapes is rewritten as one with them, and a comment loses its letters.
// Lines stay where they were, so a refusal still names the right one.
#include <string>
#include <string_view>
#include <variant>

namespace magcircuit {

// The same TOML in ASCII, or the line (from 1) that cannot be: a byte that
// is no UTF-8, or a character beyond ASCII outside quotes and comments,
// which TOML does not allow.
std::variant<std::string, int> asciiToml(std::string_view text);

}  // namespace magcircuit
