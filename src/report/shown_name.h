// SPDX-License-Identifier: MIT
#pragma once
// A file name or a file's text as a message shows it: a name may hold any
// byte but '/' and NUL, a file any byte at all, and a control character
// printed as it stands would act on the user's terminal (a window title, a
// cleared screen, hidden text) instead of being read.
#include <string>
#include <string_view>

namespace magcircuit {

// The text with control characters (C0, DEL, C1), the invisible marks that
// reorder the text around them (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) and bytes that are no UTF-8 written as escapes: "\n", "\t",
// "\x1b", "\u009b", "\u202e".
std::string shownText(std::string_view text);

// `name` in single quotes, escaped as shownText escapes it.
std::string shownName(std::string_view name);

}  // namespace magcircuit
