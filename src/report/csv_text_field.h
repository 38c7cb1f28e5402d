// SPDX-License-Identifier: MIT
#pragma once
// A text field of a CSV the program writes (a student's name, a file name),
// written so that a spreadsheet shows it as the text it is: quoted as RFC
// 4180 quotes a field that holds the separator, a quote or a line break,
// and, where it begins as a formula would (=, +, -, @, a tab or a CR), with
// an apostrophe in front, which spreadsheets take as "text follows".
#include <string>
#include <string_view>

namespace magcircuit {

// `text` as a field of a CSV whose fields are split by `separator`.
std::string csvTextField(std::string_view text, char separator = ',');

// A field read back: the apostrophe csvTextField put in front of a
// formula-like text taken off again.
std::string textOfCsvField(std::string_view field);

}  // namespace magcircuit
