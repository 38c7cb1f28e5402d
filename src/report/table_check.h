// SPDX-License-Identifier: MIT
#pragma once
// The check of a table of values (the --csv file): every row of every
// calculation recomputed from the file's typed values and the row before,
// with the program's own single-precision arithmetic. It shows whether the
// numbers follow from each other as the program computes them, nothing
// more: a file made up with the same arithmetic passes, and nothing in it
// tells whether the fluxes were read off the right characteristics.
//
// The file is read calculation by calculation: one line is kept ahead of
// the one being checked, so the memory does not grow with the file, and a
// calculation is answered as soon as its last line has been read.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/csv_reading.h"

namespace magcircuit {

// Why a line does not follow from the lines before it.
enum class CheckFault {
  Value,          // a computed cell (Um from row 2 on, an error) is not what the arithmetic gives
  TooFewDigits,   // a computed cell near the value, but with too few digits to be checked
  OutOfRange,     // a number beyond the range of the program's single-precision values
  RowOrder,       // the table row is not the one that comes next
  Changed,        // a typed input or the state differs from the calculation's first line
  RefusedFlux,    // a flux the program refuses there: 0, or of the wrong sign
  ErrorInRowOne,  // row 1 has an error, which the program never computes
  End,            // the end named is not the one the arithmetic comes to
  Missing,        // the calculation stops before its end, though its state says it ended
  AfterEnd,       // a line after the calculation has ended
  Fault,          // the arithmetic ends in a division by zero or an overflow before it
  Overflow,       // the arithmetic of this line divides by zero or overflows
};

// The cells a computed value follows from, for the message.
enum class ValueBasis {
  None,
  PreviousRow,  // a voltage: every Um and Ф/1000 of the row before (basisRow)
  OwnRow,       // an error: the branch's Um and every Ф/1000 of its row (basisRow)
};

struct Disagreement {
  CheckFault fault = CheckFault::Value;
  int line = 0;          // the line of the file
  std::string row;       // the table row as the file names it
  std::string column;    // the column's name in the header
  std::string found;     // the file's text
  std::string expected;  // what the arithmetic gives; empty where it gives no text
  ValueBasis basis = ValueBasis::None;
  std::string basisRow;  // the table row the value follows from, as the file names it
};

struct CheckedCalculation {
  std::string number;                        // as the file names it
  std::string state;                         // as the file names it
  std::string end;                           // the end named on its last line, if any
  std::optional<Disagreement> disagreement;  // none: consistent
  // Its last complete table row and that row's flux x 1000 texts, with the
  // Um texts of the line after it that holds its step's voltages where
  // there is one (stepVoltages), else the row's own; branches 1..3, index 0
  // unused.
  std::string finalRow;
  bool stepVoltages = false;
  std::array<std::string, 4> finalVoltage{};
  std::array<std::string, 4> finalFlux{};
  // The largest |error| of that row as the arithmetic gives it; none
  // before row 2.
  std::optional<float> largestError;
  // Fluxes of the result row that are not the last complete row's, branch
  // and text: earlier versions wrote there what was typed after that row.
  std::vector<std::pair<int, std::string>> typedInResultRow;
};

// Why the file cannot be read as a table of values.
enum class ReadFault {
  Encoding,     // neither UTF-8 nor CP1251
  CutShort,     // the file ends inside its last line (a cut character, missing fields)
  Quote,        // a quoted field that is never closed
  LongField,    // a field longer than any the table holds
  Header,       // the first line is not the table's header
  Fields,       // a line with another count of fields
  Number,       // a field that should be a number and is not
  LongNumber,   // a number longer than any the program or a spreadsheet writes
  Calculation,  // a calculation's number that is not a positive whole number
  State,        // a calculation's state the program does not write
  Row,          // a table row that is neither 1 to 8 nor the result row
  Empty,        // no line after the header
};

struct ReadFailure {
  ReadFault fault = ReadFault::Encoding;
  int line = 0;        // 0 for the whole file
  std::string column;  // the column's name, where one is at fault
  std::string text;    // the field's text, where one is at fault (its length for a long one)
};

// The check fed the file's bytes as they are read.
class TableChecker {
 public:
  using CalculationTaker = std::function<void(const CheckedCalculation&)>;
  explicit TableChecker(CalculationTaker take);
  ~TableChecker();
  TableChecker(const TableChecker&) = delete;
  TableChecker& operator=(const TableChecker&) = delete;

  // Hands each calculation's lines too, as read (its first 32 at most: a
  // consistent one has fewer), right after the calculation itself; and
  // keeps the block of lines under the table for metadataLines().
  using LinesTaker = std::function<void(const CheckedCalculation&, std::vector<CsvLine>&)>;
  void keepLines(LinesTaker take);
  const std::vector<CsvLine>& metadataLines() const;

  // False once the file is found not to be a table of values.
  bool feed(std::string_view bytes);
  // The end of the file: the last calculation is answered.
  void finish();

  const std::optional<ReadFailure>& failure() const;
  // No failure, and every calculation answered so far consistent.
  bool consistent() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

struct TableCheck {
  std::optional<ReadFailure> failure;
  std::vector<CheckedCalculation> calculations;
  bool consistent() const;
};

// Checks the bytes of a whole table of values.
TableCheck checkTableOfValues(std::string_view bytes);

}  // namespace magcircuit
