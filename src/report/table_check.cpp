// SPDX-License-Identifier: MIT
#include "report/table_check.h"

#include <algorithm>
#include <utility>

#include "circuit/end_calculation.h"
#include "circuit/iteration_step.h"
#include "core/calcstate.h"
#include "core/unwind.h"
#include "report/calculation_result.h"
#include "report/csv_layout.h"
#include "report/csv_reading.h"
#include "report/number_texts.h"
#include "report/report_format.h"
#include "report/text_encoding.h"

namespace magcircuit {
namespace {

using csv::errorColumn;
using csv::fluxColumn;
using csv::kCalculationColumn;
using csv::kColumns;
using csv::kEndColumn;
using csv::kRowColumn;
using csv::kStateColumn;
using csv::voltageColumn;
constexpr std::size_t kFirstInput = csv::kFirstInputColumn;
// IW and Rm0/100000 of the three branches.
constexpr std::size_t kInputs = csv::voltageColumn(1) - kFirstInput;

// A line of the table with its numbers read.
struct TableLine {
  int line = 0;
  std::vector<std::string> fields;
  int row = 0;                                          // 1..8, 0 for the result row
  std::array<DecimalNumber, kInputs> inputs{};          // IW and Rm0 of each branch
  std::array<DecimalNumber, 4> voltage{}, flux{};       // branches 1..3
  std::array<std::optional<DecimalNumber>, 4> error{};  // empty in row 1
};

struct Reading {
  std::optional<ReadFailure> failure;
  std::vector<TableLine> lines;
};

ReadFailure failed(ReadFault fault, int line, std::string column = {}, std::string text = {}) {
  return ReadFailure{fault, line, std::move(column), std::move(text)};
}

const std::vector<std::string>& header() {
  static const std::vector<std::string> names = csvHeader();
  return names;
}

bool knownState(std::string_view text) {
  for (CalculationState state :
       {CalculationState::Running, CalculationState::EndedBySpace, CalculationState::Abandoned,
        CalculationState::Interrupted, CalculationState::ArithmeticFault}) {
    if (stateText(state) == text) return true;
  }
  return false;
}

std::optional<int> rowNumberOf(std::string_view text) {
  if (text == kResultRowName) return 0;
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kLastTableRow) return text[0] - '0';
  return std::nullopt;
}

// A spreadsheet may leave out the empty fields at the end of a line (the
// errors and the end, after the last flux) or add empty ones; the table's
// own fields are all there.
bool fitColumns(std::vector<std::string>& fields) {
  while (fields.size() > kColumns && fields.back().empty()) fields.pop_back();
  if (fields.size() < kColumns && fields.size() > csv::fluxColumn(3)) fields.resize(kColumns);
  return fields.size() == kColumns;
}

std::optional<ReadFailure> readNumber(const CsvLine& line, std::size_t column, char separator,
                                      DecimalNumber& number) {
  const std::optional<DecimalNumber> read = readDecimal(line.fields[column], separator);
  if (!read) return failed(ReadFault::Number, line.number, header()[column], line.fields[column]);
  number = *read;
  return std::nullopt;
}

std::optional<ReadFailure> readLine(CsvLine line, char separator, TableLine& out) {
  if (!fitColumns(line.fields)) {
    return failed(ReadFault::Fields, line.number, {}, std::to_string(line.fields.size()));
  }
  if (!knownState(line.fields[kStateColumn])) {
    return failed(ReadFault::State, line.number, header()[kStateColumn], line.fields[kStateColumn]);
  }
  const std::optional<int> row = rowNumberOf(line.fields[kRowColumn]);
  if (!row) {
    return failed(ReadFault::Row, line.number, header()[kRowColumn], line.fields[kRowColumn]);
  }
  out.line = line.number;
  out.row = *row;
  for (std::size_t k = 0; k < kInputs; ++k) {
    if (auto f = readNumber(line, kFirstInput + k, separator, out.inputs[k])) return f;
  }
  for (int i = 1; i <= 3; ++i) {
    const auto b = static_cast<std::size_t>(i);
    if (auto f = readNumber(line, voltageColumn(i), separator, out.voltage[b])) return f;
    if (auto f = readNumber(line, fluxColumn(i), separator, out.flux[b])) return f;
    if (line.fields[errorColumn(i)].empty()) continue;
    DecimalNumber error;
    if (auto f = readNumber(line, errorColumn(i), separator, error)) return f;
    out.error[b] = error;
  }
  out.fields = std::move(line.fields);
  return std::nullopt;
}

Reading readTable(std::string_view bytes) {
  const std::optional<std::string> text = utf8FromTableText(bytes);
  if (!text) return {failed(ReadFault::Encoding, 0), {}};
  std::optional<CsvTable> table = readCsv(*text);
  if (!table) return {failed(ReadFault::Quote, 0), {}};
  if (table->lines.empty() || table->lines[0].fields != header()) {
    return {failed(ReadFault::Header, table->lines.empty() ? 1 : table->lines[0].number), {}};
  }
  if (table->lines.size() == 1) return {failed(ReadFault::Empty, 0), {}};
  Reading reading;
  for (std::size_t k = 1; k < table->lines.size(); ++k) {
    TableLine line;
    if (auto failure = readLine(std::move(table->lines[k]), table->separator, line)) {
      return {failure, {}};
    }
    reading.lines.push_back(std::move(line));
  }
  return reading;
}

std::string rowName(const TableLine& line) {
  return line.fields[kRowColumn];
}

Disagreement at(CheckFault fault, const TableLine& line, std::size_t column,
                std::string expected = {}) {
  return Disagreement{
      fault, line.line, rowName(line), header()[column], line.fields[column], std::move(expected)};
}

// One calculation's lines replayed through the program's arithmetic.
class Replay {
 public:
  explicit Replay(const TableLine& first) : first_(first) {
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(i);
      c_.Mmf[b] = nearestFloatOf(first.inputs[b * 2 - 2]);
      c_.GapResistance[b] = gapFromTyped(nearestFloatOf(first.inputs[b * 2 - 1]));
    }
  }

  // The next line of the calculation; its first cell that does not follow.
  std::optional<Disagreement> take(const TableLine& line, bool lastLine) {
    if (auto changed = changedFromFirst(line)) return changed;
    if (ended_) return at(CheckFault::AfterEnd, line, kRowColumn);
    if (faulted_) return at(CheckFault::Fault, line, kRowColumn);
    if (line.row == 0) return resultRow(line, lastLine);
    if (line.row != nextRow_) {
      return at(CheckFault::RowOrder, line, kRowColumn, std::to_string(nextRow_));
    }
    try {
      if (auto wrong = line.row == 1 ? rowOne(line) : laterRow(line)) return wrong;
    } catch (const ArithmeticFault&) {
      // The program ends before such a row is complete.
      return at(CheckFault::Fault, line, kRowColumn);
    }
    ++nextRow_;
    return endOfRow(line, lastLine);
  }

 private:
  std::optional<Disagreement> changedFromFirst(const TableLine& line) const {
    for (std::size_t column = kStateColumn; column < voltageColumn(1); ++column) {
      if (column == kRowColumn) continue;
      const bool same = column == kStateColumn
                            ? line.fields[column] == first_.fields[column]
                            : nearestFloatOf(line.inputs[column - kFirstInput]) ==
                                  nearestFloatOf(first_.inputs[column - kFirstInput]);
      if (!same) return at(CheckFault::Changed, line, column, first_.fields[column]);
    }
    return std::nullopt;
  }

  std::optional<Disagreement> expectValue(const TableLine& line, std::size_t column,
                                          const std::optional<DecimalNumber>& text,
                                          float value) const {
    if (!text || !agreesWithText(value, *text)) {
      return at(CheckFault::Value, line, column, shortestText(value));
    }
    return std::nullopt;
  }

  // The typed flux of branch i; checked as the program checks it, unless
  // the branch's voltage is 0 and it is taken as it is.
  std::optional<Disagreement> takeFlux(const TableLine& line, int i, bool checked) {
    c_.Flux[i] = fluxFromTyped(nearestFloatOf(line.flux[static_cast<std::size_t>(i)]));
    if (checked && checkFlux(c_, i) != FluxCheck::Taken) {
      return at(CheckFault::RefusedFlux, line, fluxColumn(i));
    }
    accumulateBranch(c_, i);
    return std::nullopt;
  }

  std::optional<Disagreement> rowOne(const TableLine& line) {
    for (int i = 1; i <= 3; ++i) {
      if (line.error[static_cast<std::size_t>(i)]) {
        return at(CheckFault::ErrorInRowOne, line, errorColumn(i));
      }
    }
    c_.SumMmfConductance = 0;
    c_.SumConductance = 0;
    for (int i = 1; i <= 3; ++i) {
      c_.BranchVoltage[i] = nearestFloatOf(line.voltage[static_cast<std::size_t>(i)]);
      if (auto refused = takeFlux(line, i, true)) return refused;
    }
    // A fault in the step after row 1 ends the program with row 1 kept.
    try {
      storeNodeVoltage(c_);
      for (int i = 1; i <= 3; ++i) c_.PrevBranchError[i] = stepBranch(c_, i);
    } catch (const ArithmeticFault&) {
      faulted_ = true;
    }
    c_.DivergenceCount = 0;
    return std::nullopt;
  }

  std::optional<Disagreement> laterRow(const TableLine& line) {
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(i);
      if (auto wrong = expectValue(line, voltageColumn(i), line.voltage[b], c_.BranchVoltage[i])) {
        return wrong;
      }
    }
    c_.SumMmfConductance = 0;
    c_.SumConductance = 0;
    for (int i = 1; i <= 3; ++i) {
      if (auto refused = takeFlux(line, i, c_.BranchVoltage[i] != 0)) return refused;
    }
    storeNodeVoltage(c_);
    for (int i = 1; i <= 3; ++i) {
      c_.BranchError[i] = stepBranch(c_, i);
      countDivergence(c_, i);
    }
    for (int i = 1; i <= 3; ++i) {
      if (auto wrong = expectValue(line, errorColumn(i), line.error[static_cast<std::size_t>(i)],
                                   c_.BranchError[i])) {
        return wrong;
      }
    }
    return std::nullopt;
  }

  // The end the arithmetic comes to after a complete row, as the table names it.
  std::string_view endAfterRow(int row) const {
    if (row < 2) return "";
    if (c_.DivergenceCount >= kDivergenceLimit) return endText(CalculationState::Diverged);
    if (row >= kLastTableRow) return endText(CalculationState::RowLimit);
    return "";
  }

  std::optional<Disagreement> endOfRow(const TableLine& line, bool lastLine) {
    const std::string_view end = endAfterRow(line.row);
    ended_ = !end.empty();
    // Only a calculation's last line names its end.
    const bool named = !line.fields[kEndColumn].empty() || !lastLine || ended_;
    if (named && line.fields[kEndColumn] != end) {
      return at(CheckFault::End, line, kEndColumn, std::string(end));
    }
    if (lastLine) return stateAtTheEnd(line, ended_);
    return std::nullopt;
  }

  // The state the last line names: "окончен" after an end, one of the
  // other states without one.
  std::optional<Disagreement> stateAtTheEnd(const TableLine& line, bool ended) const {
    const std::string_view finished = stateText(CalculationState::EndedBySpace);
    const std::string_view faulty = stateText(CalculationState::ArithmeticFault);
    const std::string& state = line.fields[kStateColumn];
    if (ended && state != finished)
      return at(CheckFault::End, line, kStateColumn, std::string(finished));
    if (!ended && state == finished) {
      return at(CheckFault::End, line, kStateColumn,
                std::string(stateText(CalculationState::Interrupted)));
    }
    if (faulted_ && state != faulty)
      return at(CheckFault::End, line, kStateColumn, std::string(faulty));
    return std::nullopt;
  }

  // The result row after Space, possible from row 3 on: the voltages and
  // errors of the last step, the fluxes as they stood.
  std::optional<Disagreement> resultRow(const TableLine& line, bool lastLine) {
    if (nextRow_ < 3) return at(CheckFault::RowOrder, line, kRowColumn, std::to_string(nextRow_));
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(i);
      if (auto wrong =
              expectValue(line, voltageColumn(i), line.voltage[b], c_.NewBranchVoltage[i])) {
        return wrong;
      }
    }
    for (int i = 1; i <= 3; ++i) {
      if (auto wrong = expectValue(line, errorColumn(i), line.error[static_cast<std::size_t>(i)],
                                   c_.PrevBranchError[i])) {
        return wrong;
      }
    }
    ended_ = true;
    const std::string_view space = endText(CalculationState::EndedBySpace);
    if (line.fields[kEndColumn] != space)
      return at(CheckFault::End, line, kEndColumn, std::string(space));
    return lastLine ? stateAtTheEnd(line, true) : std::nullopt;
  }

  const TableLine& first_;
  CalcState c_{};
  int nextRow_ = 1;
  bool ended_ = false;
  bool faulted_ = false;
};

CheckedCalculation checkCalculation(const std::vector<TableLine>& lines, std::size_t begin,
                                    std::size_t end) {
  const TableLine& first = lines[begin];
  const TableLine& last = lines[end - 1];
  CheckedCalculation checked;
  checked.number = first.fields[kCalculationColumn];
  checked.state = first.fields[kStateColumn];
  checked.end = last.fields[kEndColumn];
  checked.finalRow = rowName(last);
  for (int i = 1; i <= 3; ++i) {
    checked.finalVoltage[static_cast<std::size_t>(i)] = last.fields[voltageColumn(i)];
    checked.finalFlux[static_cast<std::size_t>(i)] = last.fields[fluxColumn(i)];
  }
  Replay replay(first);
  for (std::size_t k = begin; k < end && !checked.disagreement; ++k) {
    checked.disagreement = replay.take(lines[k], k + 1 == end);
  }
  return checked;
}

}  // namespace

bool TableCheck::consistent() const {
  return !failure && std::all_of(calculations.begin(), calculations.end(),
                                 [](const CheckedCalculation& c) { return !c.disagreement; });
}

TableCheck checkTableOfValues(std::string_view bytes) {
  const Reading reading = readTable(bytes);
  if (reading.failure) return {reading.failure, {}};
  TableCheck check;
  // A calculation is the run of lines with the same number.
  const std::vector<TableLine>& lines = reading.lines;
  for (std::size_t begin = 0; begin < lines.size();) {
    std::size_t end = begin + 1;
    while (end < lines.size() &&
           lines[end].fields[kCalculationColumn] == lines[begin].fields[kCalculationColumn]) {
      ++end;
    }
    check.calculations.push_back(checkCalculation(lines, begin, end));
    begin = end;
  }
  return check;
}

}  // namespace magcircuit
