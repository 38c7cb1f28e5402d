// SPDX-License-Identifier: MIT
#pragma once
// File names with the wildcards * and ? in their last part, as a Unix shell
// expands them before a program sees them and Windows' cmd does not: the
// program expands them itself there.
#include <string>
#include <string_view>
#include <vector>

namespace magcircuit {

// Whether `name` matches `pattern`: * any run of characters, ? any one
// character (UTF-8 aware), the rest as it stands, letters of the ASCII range
// in either case, as Windows compares names.
bool matchesPattern(std::string_view pattern, std::string_view name);

// Each argument whose last part holds * or ? replaced by the names of its
// folder that match it, sorted, hidden names (".x") only when the pattern
// starts with "."; one that matches none, or holds no wildcard, as it is.
std::vector<std::string> expandedPatterns(const std::vector<std::string>& arguments);

}  // namespace magcircuit
