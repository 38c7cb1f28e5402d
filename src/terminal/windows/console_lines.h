// SPDX-License-Identifier: MIT
#pragma once
// Text printed to a console after the program's screen (a refusal, the
// record, the report files' paths) broken into lines that fit the
// console's width. A console breaks a longer line at its last column, in
// the middle of a word or a path, and Wine's drops or overprints the rest.
#include <string>
#include <string_view>

namespace magcircuit::wincon {

// Each line of the UTF-8 text longer than `columns` characters is broken
// at its last blank that leaves a line that fits (the blank dropped), or
// at the column when no blank does. Lines that fit stay as they are.
std::string fittedToColumns(std::string_view utf8, int columns);

}  // namespace magcircuit::wincon
