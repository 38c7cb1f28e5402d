// SPDX-License-Identifier: MIT
#pragma once
// The check of a table of values (the --csv file): every row of every
// calculation recomputed from the file's typed values and the row before,
// with the program's own single-precision arithmetic. It shows whether the
// numbers follow from each other as the program computes them, nothing
// more: a file made up with the same arithmetic passes.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace magcircuit {

// Why a line does not follow from the lines before it.
enum class CheckFault {
  Value,          // a computed cell (Um from row 2 on, an error) is not what the arithmetic gives
  RowOrder,       // the table row is not the one that comes next
  Changed,        // a typed input or the state differs from the calculation's first line
  RefusedFlux,    // a flux the program refuses there: 0, or of the wrong sign
  ErrorInRowOne,  // row 1 has an error, which the program never computes
  End,            // the end named is not the one the arithmetic comes to
  AfterEnd,       // a line after the calculation has ended
  Fault,          // the arithmetic ends in a division by zero or an overflow before it
};

struct Disagreement {
  CheckFault fault = CheckFault::Value;
  int line = 0;          // the line of the file
  std::string row;       // the table row as the file names it
  std::string column;    // the column's name in the header
  std::string found;     // the file's text
  std::string expected;  // what the arithmetic gives; empty where it gives no text
};

struct CheckedCalculation {
  std::string number;                        // as the file names it
  std::string state;                         // as the file names it
  std::string end;                           // the end named on its last line, if any
  std::optional<Disagreement> disagreement;  // none: consistent
  // Its last line: the table row and the Um and flux x 1000 texts of
  // branches 1..3 (index 0 unused).
  std::string finalRow;
  std::array<std::string, 4> finalVoltage{};
  std::array<std::string, 4> finalFlux{};
};

// Why the file cannot be read as a table of values.
enum class ReadFault {
  Encoding,  // neither UTF-8 nor CP1251
  Quote,     // a quoted field that is never closed
  Header,    // the first line is not the table's header
  Fields,    // a line with another count of fields
  Number,    // a field that should be a number and is not
  State,     // a calculation's state the program does not write
  Row,       // a table row that is neither 1 to 8 nor the result row
  Empty,     // no line after the header
};

struct ReadFailure {
  ReadFault fault = ReadFault::Encoding;
  int line = 0;        // 0 for the whole file
  std::string column;  // the column's name, where one is at fault
  std::string text;    // the field's text, where one is at fault
};

struct TableCheck {
  std::optional<ReadFailure> failure;
  std::vector<CheckedCalculation> calculations;
  bool consistent() const;
};

// Checks the bytes of a table of values.
TableCheck checkTableOfValues(std::string_view bytes);

}  // namespace magcircuit
