// SPDX-License-Identifier: MIT
#pragma once
// Reading a CSV table back, piece by piece as the file is read: fields
// split by "," or, as a spreadsheet in a Russian locale saves it, by ";";
// quoted fields as RFC 4180 quotes them; lines ended by CR LF or LF.
// Numbers in either decimal dialect. Nothing grows with the file: a field
// or a line longer than any the table holds stops the reading at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace magcircuit {

struct CsvLine {
  int number = 0;  // the line of the file where it begins, from 1
  std::vector<std::string> fields;
  bool ended = true;  // false for a last line with no line break after it
};

// Why the bytes cannot be split into lines of fields.
enum class CsvFault {
  Quote,      // a quoted field that is never closed
  LongField,  // a field longer than kLongestCsvField bytes
  LongLine,   // more than kMostCsvFields fields on a line
};

inline constexpr std::size_t kLongestCsvField = 256;
inline constexpr std::size_t kMostCsvFields = 256;

// Splits the bytes given to `feed` into lines, handed to `take` as each is
// complete; blank lines are left out. The separator is ";" when the first
// line holds one, else ",". The bytes are split as they are: the
// separators, quotes and line breaks are ASCII in every character set a
// table comes back in.
class CsvSplitter {
 public:
  // Returns false to stop the reading.
  using LineTaker = std::function<bool(CsvLine&)>;
  explicit CsvSplitter(LineTaker take);

  // False once the reading has stopped, by a fault or by `take`.
  bool feed(std::string_view bytes);
  // The end of the bytes: the last line, or the fault of an open quote.
  bool finish();

  char separator() const { return separator_; }
  std::optional<CsvFault> fault() const { return fault_; }
  int faultLine() const { return line_.number; }

 private:
  bool feedText(std::string_view bytes);
  bool feedByte(char c);
  bool endField();
  bool endLine(bool ended);
  bool stop(CsvFault fault);

  LineTaker take_;
  char separator_ = 0;     // 0 until the first line is complete
  std::string firstLine_;  // the first line's bytes until then
  CsvLine line_{1, {std::string()}};
  int physicalLine_ = 1;
  bool quoted_ = false;
  bool quoteJustClosed_ = false;
  bool stopped_ = false;
  std::optional<CsvFault> fault_;
};

// A number as the table writes it or a spreadsheet saves it: an optional
// "-", digits with at most one decimal point ("." or ","), and an optional
// exponent ("1,5E-05", "3,4028235E+038"). At most kLongestNumberText
// characters, room for every float in any of these forms.
inline constexpr std::size_t kLongestNumberText = 100;
struct NumberText {
  float value = 0;  // the nearest single-precision value; infinite beyond its range
  bool negative = false;
  int significant = 0;       // digits from the first nonzero one to the last written
  int unitExponent = 0;      // the last digit's place: a unit of it is 10^unitExponent
  std::uint64_t digits = 0;  // the significant digits as a whole number, when at most 18
};
std::optional<NumberText> readNumber(std::string_view text);

// How a cell's number stands to the value the arithmetic gives.
enum class CellAgreement {
  Agrees,  // it reads as that very float, or keeps enough digits and is within a unit of the last
  TooFewDigits,  // within a unit of its last digit, but too short to tell a value from its
                 // neighbours
  Differs,       // not within a unit of its last digit
};
// The fewest significant digits a cell that is not the float itself must
// keep: a spreadsheet saves every digit it was given, and the program's own
// texts read back as the very float.
inline constexpr int kFewestCheckedDigits = 6;
CellAgreement agreementOf(float value, const NumberText& cell);

}  // namespace magcircuit
