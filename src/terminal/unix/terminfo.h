#pragma once
// What the system's terminal database (terminfo) says of a terminal type.
#include <optional>
#include <string>

namespace magcircuit {

// Whether the description of `term` can place the cursor anywhere (cup);
// empty when the database has no usable entry for it.
std::optional<bool> terminfoHasCursorAddressing(const std::string& term);

}  // namespace magcircuit
