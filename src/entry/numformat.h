// SPDX-License-Identifier: MIT
#pragma once
// Fixed-width number texts for the iteration table.
#include <string>
#include <string_view>

namespace magcircuit {

// The value as a text of the format's width: "#" digit places and at most one
// ".", right-aligned, rounded half away from zero on the first dropped digit.
// A value that does not fit comes out as "%", its general form and a space,
// longer than the field. Needs nothing of the program but the standard library.
std::string NUMFORMAT(double value, std::string_view format);

}  // namespace magcircuit
