// SPDX-License-Identifier: MIT
#pragma once
// A file name as a message shows it: a name may hold any byte but '/' and
// NUL, and a control character printed as it stands would act on the
// user's terminal instead of being read.
#include <string>
#include <string_view>

namespace magcircuit {

// `name` in single quotes, with control characters (C0, DEL, C1) and bytes
// that are no UTF-8 written as escapes: "\n", "\t", "\x1b", "\u009b".
std::string shownName(std::string_view name);

}  // namespace magcircuit
