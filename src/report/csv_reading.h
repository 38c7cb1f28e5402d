// SPDX-License-Identifier: MIT
#pragma once
// Reading a CSV table back: fields split by "," or, as a spreadsheet in a
// Russian locale saves it, by ";"; quoted fields as RFC 4180 quotes them;
// lines ended by CR LF or LF. Numbers in either decimal dialect.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace magcircuit {

struct CsvLine {
  int number = 0;  // the line of the file, from 1
  std::vector<std::string> fields;
};

struct CsvTable {
  char separator = ',';
  std::vector<CsvLine> lines;  // blank lines left out
};

// Splits UTF-8 text into lines of fields; the separator is ";" when the
// first line holds one, else ",". None when a quoted field is not closed.
std::optional<CsvTable> readCsv(std::string_view text);

// A number as the table writes it: an optional "-", digits with at most one
// decimal point ("." or, in the ";" dialect, ","), and an optional exponent
// ("1.5E-05", as spreadsheets write small numbers).
struct DecimalNumber {
  bool negative = false;
  std::string digits;  // the significant digits, at least one
  int exponent = 0;    // the value is digits x 10^exponent
};
std::optional<DecimalNumber> readDecimal(std::string_view text, char separator);

// The single-precision value nearest to the number, as the entry field
// reads a typed text.
float nearestFloatOf(const DecimalNumber& number);

// Whether `value`, rounded to the last digit the number's text has, is
// that text within one unit of the digit.
bool agreesWithText(double value, const DecimalNumber& number);

}  // namespace magcircuit
