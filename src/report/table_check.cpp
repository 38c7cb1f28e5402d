// SPDX-License-Identifier: MIT
#include "report/table_check.h"

#include <algorithm>
#include <cmath>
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
#include "report/table_metadata.h"
#include "report/text_encoding.h"

namespace magcircuit {
namespace {

using csv::errorColumn;
using csv::fluxColumn;
using csv::gapColumn;
using csv::kCalculationColumn;
using csv::kColumns;
using csv::kEndColumn;
using csv::kRowColumn;
using csv::kStateColumn;
using csv::mmfColumn;
using csv::voltageColumn;
constexpr std::size_t kFirstInput = csv::kFirstInputColumn;
// IW and Rm0/100000 of the three branches.
constexpr std::size_t kInputs = csv::voltageColumn(1) - kFirstInput;

// The lines after the last complete row that are no table row of their own.
constexpr int kResultRow = 0;
constexpr int kLastValuesRow = -1;
constexpr int kUnfinishedRow = -2;

// A line of the table with its numbers read.
struct TableLine {
  int line = 0;
  std::vector<std::string> fields;
  int row = 0;                                       // 1..8, kResultRow, kLastValuesRow
  std::array<NumberText, kInputs> inputs{};          // IW and Rm0 of each branch
  std::array<NumberText, 4> voltage{}, flux{};       // branches 1..3
  std::array<std::optional<NumberText>, 4> error{};  // empty in row 1
  // An unfinished row: its number, and which branches have a flux typed
  // and which of those are marked refused.
  int unfinishedNumber = 0;
  std::array<bool, 4> typed{}, refused{};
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
  if (text == kResultRowName) return kResultRow;
  if (text == kLastValuesRowName) return kLastValuesRow;
  if (text.size() == 1 + kUnfinishedRowSuffix.size() && text.ends_with(kUnfinishedRowSuffix) &&
      text[0] >= '3' && text[0] <= '0' + kLastTableRow) {
    return kUnfinishedRow;
  }
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kLastTableRow) return text[0] - '0';
  return std::nullopt;
}

// The program numbers its calculations from 1; nine digits are more than
// any run reaches.
bool positiveWholeNumber(std::string_view text) {
  return !text.empty() && text.size() <= 9 && text[0] >= '1' && text[0] <= '9' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A spreadsheet may leave out the empty fields at the end of a line (the
// errors and the end, after the last flux) or add empty ones; the table's
// own fields are all there.
bool fitColumns(std::vector<std::string>& fields) {
  while (fields.size() > kColumns && fields.back().empty()) fields.pop_back();
  if (fields.size() < kColumns && fields.size() > csv::fluxColumn(3)) fields.resize(kColumns);
  return fields.size() == kColumns;
}

std::optional<ReadFailure> readNumberField(const TableLine& line, std::size_t column,
                                           NumberText& number) {
  const std::string& text = line.fields[column];
  if (text.size() > kLongestNumberText) {
    return failed(ReadFault::LongNumber, line.line, header()[column], std::to_string(text.size()));
  }
  const std::optional<NumberText> read = readNumber(text);
  if (!read) return failed(ReadFault::Number, line.line, header()[column], text);
  number = *read;
  return std::nullopt;
}

// The row Space left unfinished: a voltage and a flux where one was typed,
// an error cell empty or marking the flux refused.
std::optional<ReadFailure> readUnfinished(TableLine& out) {
  const std::vector<std::string>& fields = out.fields;
  out.unfinishedNumber = fields[kRowColumn][0] - '0';
  for (int i = 1; i <= 3; ++i) {
    const auto b = static_cast<std::size_t>(i);
    out.typed[b] = !fields[fluxColumn(i)].empty();
    if (!fields[voltageColumn(i)].empty()) {
      if (auto f = readNumberField(out, voltageColumn(i), out.voltage[b])) return f;
    }
    if (out.typed[b]) {
      if (auto f = readNumberField(out, fluxColumn(i), out.flux[b])) return f;
    }
    const std::string& mark = fields[errorColumn(i)];
    if (!mark.empty() && mark != kRefusedMark) {
      return failed(ReadFault::Number, out.line, header()[errorColumn(i)], mark);
    }
    out.refused[b] = !mark.empty();
  }
  return std::nullopt;
}

std::optional<ReadFailure> readFields(TableLine& out) {
  if (!fitColumns(out.fields)) {
    return failed(ReadFault::Fields, out.line, {}, std::to_string(out.fields.size()));
  }
  const std::vector<std::string>& fields = out.fields;
  if (!positiveWholeNumber(fields[kCalculationColumn])) {
    return failed(ReadFault::Calculation, out.line, header()[kCalculationColumn],
                  fields[kCalculationColumn]);
  }
  if (!knownState(fields[kStateColumn])) {
    return failed(ReadFault::State, out.line, header()[kStateColumn], fields[kStateColumn]);
  }
  const std::optional<int> row = rowNumberOf(fields[kRowColumn]);
  if (!row) return failed(ReadFault::Row, out.line, header()[kRowColumn], fields[kRowColumn]);
  out.row = *row;
  for (std::size_t k = 0; k < kInputs; ++k) {
    if (auto f = readNumberField(out, kFirstInput + k, out.inputs[k])) return f;
  }
  if (out.row == kUnfinishedRow) return readUnfinished(out);
  for (int i = 1; i <= 3; ++i) {
    const auto b = static_cast<std::size_t>(i);
    if (auto f = readNumberField(out, voltageColumn(i), out.voltage[b])) return f;
    if (auto f = readNumberField(out, fluxColumn(i), out.flux[b])) return f;
    if (fields[errorColumn(i)].empty()) continue;
    NumberText error;
    if (auto f = readNumberField(out, errorColumn(i), error)) return f;
    out.error[b] = error;
  }
  return std::nullopt;
}

std::string rowName(const TableLine& line) {
  return line.fields[kRowColumn];
}

Disagreement at(CheckFault fault, const TableLine& line, std::size_t column,
                std::string expected = {}) {
  Disagreement d;
  d.fault = fault;
  d.line = line.line;
  d.row = rowName(line);
  d.column = header()[column];
  d.found = line.fields[column];
  d.expected = std::move(expected);
  return d;
}

// The first number of the line beyond the range of a float: no value of
// the program's, and one the arithmetic cannot take.
std::optional<Disagreement> outOfRange(const TableLine& line) {
  for (std::size_t k = 0; k < line.inputs.size(); ++k) {
    if (std::isinf(line.inputs[k].value)) return at(CheckFault::OutOfRange, line, kFirstInput + k);
  }
  for (int i = 1; i <= 3; ++i) {
    const auto b = static_cast<std::size_t>(i);
    if (std::isinf(line.voltage[b].value))
      return at(CheckFault::OutOfRange, line, voltageColumn(i));
    if (std::isinf(line.flux[b].value)) return at(CheckFault::OutOfRange, line, fluxColumn(i));
    if (line.error[b] && std::isinf(line.error[b]->value)) {
      return at(CheckFault::OutOfRange, line, errorColumn(i));
    }
  }
  return std::nullopt;
}

// One calculation's lines replayed through the program's arithmetic.
class Replay {
 public:
  explicit Replay(TableLine first) : first_(std::move(first)) {}

  // The next line of the calculation; its first cell that does not follow.
  std::optional<Disagreement> take(const TableLine& line, bool lastLine) {
    if (auto wrong = outOfRange(line)) return wrong;
    if (auto changed = changedFromFirst(line)) return changed;
    if (line.row == kLastValuesRow && endedByRow_ && !stepLine_) return lastValues(line, lastLine);
    if (ended_) return at(CheckFault::AfterEnd, line, kRowColumn);
    if (faulted_) return at(CheckFault::Fault, line, kRowColumn);
    try {
      if (!started_) start();
      if (line.row == kResultRow) return resultRow(line, lastLine);
      if (line.row == kUnfinishedRow) return unfinishedRow(line, lastLine);
      if (line.row != nextRow_) {
        return at(CheckFault::RowOrder, line, kRowColumn, std::to_string(nextRow_));
      }
      if (auto wrong = line.row == 1 ? rowOne(line) : laterRow(line)) return wrong;
    } catch (const ArithmeticFault&) {
      // The program ends before such a row is complete.
      return at(CheckFault::Overflow, line, kRowColumn);
    }
    previousRow_ = rowName(line);
    ++nextRow_;
    lastComplete_ = line;
    return endOfRow(line, lastLine);
  }

  // The last complete row, none before row 1 is.
  const std::optional<TableLine>& lastComplete() const { return lastComplete_; }
  // The line after it with its step's voltages, if the file has one.
  const std::optional<TableLine>& stepLine() const { return stepLine_; }
  // The largest |error| of the last complete row; none before row 2.
  std::optional<float> largestError() const {
    if (!lastComplete_ || lastComplete_->row < 2) return std::nullopt;
    float largest = 0;
    for (int i = 1; i <= 3; ++i) largest = std::max(largest, std::fabs(c_.BranchError[i]));
    return largest;
  }
  // Branches whose flux in the result row is not the last complete row's.
  const std::vector<int>& typedInResultRow() const { return typedInResultRow_; }

 private:
  void start() {
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(i);
      c_.Mmf[b] = first_.inputs[mmfColumn(i) - kFirstInput].value;
      c_.GapResistance[b] = gapFromTyped(first_.inputs[gapColumn(i) - kFirstInput].value);
    }
    started_ = true;
  }

  std::optional<Disagreement> changedFromFirst(const TableLine& line) const {
    for (std::size_t column = kStateColumn; column < voltageColumn(1); ++column) {
      if (column == kRowColumn) continue;
      const bool same = column == kStateColumn ? line.fields[column] == first_.fields[column]
                                               : line.inputs[column - kFirstInput].value ==
                                                     first_.inputs[column - kFirstInput].value;
      if (!same) return at(CheckFault::Changed, line, column, first_.fields[column]);
    }
    return std::nullopt;
  }

  std::optional<Disagreement> expectValue(const TableLine& line, std::size_t column,
                                          const std::optional<NumberText>& text, float value,
                                          ValueBasis basis, const std::string& basisRow) const {
    const CellAgreement agreement = text ? agreementOf(value, *text) : CellAgreement::Differs;
    if (agreement == CellAgreement::Agrees) return std::nullopt;
    Disagreement d =
        at(agreement == CellAgreement::TooFewDigits ? CheckFault::TooFewDigits : CheckFault::Value,
           line, column, shortestText(value));
    d.basis = basis;
    d.basisRow = basisRow;
    return d;
  }

  // The typed flux of branch i; checked as the program checks it, unless
  // the branch's voltage is 0 and it is taken as it is.
  std::optional<Disagreement> takeFlux(const TableLine& line, int i, bool checked) {
    c_.Flux[i] = fluxFromTyped(line.flux[static_cast<std::size_t>(i)].value);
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
      c_.BranchVoltage[i] = line.voltage[static_cast<std::size_t>(i)].value;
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
      if (auto wrong = expectValue(line, voltageColumn(i), line.voltage[b], c_.BranchVoltage[i],
                                   ValueBasis::PreviousRow, previousRow_)) {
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
                                   c_.BranchError[i], ValueBasis::OwnRow, rowName(line))) {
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
    endedByRow_ = ended_;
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
    // Ended, the state says, but no line names the end: the file was cut.
    if (!ended && state == finished) return at(CheckFault::Missing, line, kRowColumn);
    if (faulted_ && state != faulty)
      return at(CheckFault::End, line, kStateColumn, std::string(faulty));
    return std::nullopt;
  }

  // A flux of the line after the last complete row that is that row's.
  bool fluxIsTheRows(const TableLine& line, int i) const {
    const auto b = static_cast<std::size_t>(i);
    return line.flux[b].value == lastComplete_->flux[b].value;
  }

  // After divergence or the row limit: the voltages the last step computed,
  // the last complete row's fluxes and errors, and the same end.
  std::optional<Disagreement> lastValues(const TableLine& line, bool lastLine) {
    stepLine_ = line;
    if (auto wrong = stepValues(line)) return wrong;
    for (int i = 1; i <= 3; ++i) {
      if (!fluxIsTheRows(line, i)) {
        return at(CheckFault::Value, line, fluxColumn(i), lastComplete_->fields[fluxColumn(i)]);
      }
    }
    const std::string& end = lastComplete_->fields[kEndColumn];
    if (line.fields[kEndColumn] != end) return at(CheckFault::End, line, kEndColumn, end);
    return lastLine ? stateAtTheEnd(line, true) : std::nullopt;
  }

  // The result row after Space, possible from row 3 on: the voltages and
  // errors of the last step and the last complete row's fluxes. Earlier
  // versions wrote there the fluxes as they stood on the screen, with what
  // was typed after that row: such a file is read, and its line says so.
  std::optional<Disagreement> resultRow(const TableLine& line, bool lastLine) {
    if (nextRow_ < 3) return at(CheckFault::RowOrder, line, kRowColumn, std::to_string(nextRow_));
    stepLine_ = line;
    if (auto wrong = stepValues(line)) return wrong;
    for (int i = 1; i <= 3; ++i) {
      if (fluxIsTheRows(line, i)) continue;
      // Only a file without the unfinished row's line is an earlier version's.
      if (unfinishedSeen_) {
        return at(CheckFault::Value, line, fluxColumn(i), lastComplete_->fields[fluxColumn(i)]);
      }
      typedInResultRow_.push_back(i);
    }
    ended_ = true;
    const std::string_view space = endText(CalculationState::EndedBySpace);
    if (line.fields[kEndColumn] != space)
      return at(CheckFault::End, line, kEndColumn, std::string(space));
    return lastLine ? stateAtTheEnd(line, true) : std::nullopt;
  }

  // The row Space left unfinished, from row 3 on, before the result row:
  // branches 1, 2, ... with a flux typed, each at the voltage the row
  // showed, taken by the program's checks, the last one perhaps refused.
  // The calculation's state is not changed by it.
  std::optional<Disagreement> unfinishedRow(const TableLine& line, bool lastLine) {
    if (nextRow_ < 3 || unfinishedSeen_ || line.unfinishedNumber != nextRow_) {
      return at(CheckFault::RowOrder, line, kRowColumn, std::to_string(nextRow_));
    }
    unfinishedSeen_ = true;
    CalcState c = c_;
    bool open = true;  // a later branch may still have been typed
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(i);
      if (!line.typed[b]) {
        if (!line.fields[voltageColumn(i)].empty()) {
          return at(CheckFault::Value, line, voltageColumn(i));
        }
        if (line.refused[b]) return at(CheckFault::Value, line, errorColumn(i));
        open = false;
        continue;
      }
      if (!open) return at(CheckFault::Value, line, fluxColumn(i));
      const std::optional<NumberText> voltage =
          line.fields[voltageColumn(i)].empty() ? std::nullopt : std::optional(line.voltage[b]);
      if (auto wrong = expectValue(line, voltageColumn(i), voltage, c.BranchVoltage[i],
                                   ValueBasis::PreviousRow, previousRow_)) {
        return wrong;
      }
      c.Flux[i] = fluxFromTyped(line.flux[b].value);
      const bool taken = c.BranchVoltage[i] == 0 || checkFlux(c, i) == FluxCheck::Taken;
      if (line.refused[b] == taken) {
        return at(taken ? CheckFault::Value : CheckFault::RefusedFlux, line,
                  taken ? errorColumn(i) : fluxColumn(i));
      }
      // Space came in the flux cell of a refused branch.
      if (line.refused[b]) open = false;
    }
    // Space ends the calculation: the result row follows.
    if (lastLine) return at(CheckFault::Missing, line, kRowColumn);
    return std::nullopt;
  }

  // The voltages of the last step and the errors of the last complete row.
  std::optional<Disagreement> stepValues(const TableLine& line) const {
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(i);
      if (auto wrong = expectValue(line, voltageColumn(i), line.voltage[b], c_.NewBranchVoltage[i],
                                   ValueBasis::PreviousRow, previousRow_)) {
        return wrong;
      }
    }
    for (int i = 1; i <= 3; ++i) {
      if (auto wrong = expectValue(line, errorColumn(i), line.error[static_cast<std::size_t>(i)],
                                   c_.PrevBranchError[i], ValueBasis::OwnRow, previousRow_)) {
        return wrong;
      }
    }
    return std::nullopt;
  }

  TableLine first_;
  CalcState c_{};
  std::string previousRow_;
  int nextRow_ = 1;
  bool started_ = false;
  bool ended_ = false;
  bool endedByRow_ = false;  // by divergence or the row limit
  bool unfinishedSeen_ = false;
  bool faulted_ = false;
  std::optional<TableLine> lastComplete_;
  std::optional<TableLine> stepLine_;
  std::vector<int> typedInResultRow_;
};

// The character set of the whole file, as its header shows it.
enum class Charset { Utf8, Cp1251 };

}  // namespace

class TableChecker::Impl {
 public:
  explicit Impl(CalculationTaker take)
      : take_(std::move(take)), splitter_([this](CsvLine& line) { return takeLine(line); }) {}

  bool feed(std::string_view bytes) {
    if (failure_) return false;
    if (!splitter_.feed(bytes)) splitFault();
    return !failure_;
  }

  void finish() {
    if (failure_) return;
    if (!splitter_.finish()) {
      splitFault();
      if (failure_) return;
    }
    if (!headerSeen_) {
      fail(failed(ReadFault::Header, 1));
    } else if (!pending_) {
      fail(failed(ReadFault::Empty, 0));
    } else {
      advance(true);
      answer();
    }
  }

  const std::optional<ReadFailure>& failure() const { return failure_; }
  bool consistent() const { return !failure_ && allConsistent_; }

 private:
  void fail(ReadFailure failure) {
    if (!failure_) failure_ = std::move(failure);
  }

  void splitFault() {
    if (failure_ || !splitter_.fault()) return;
    const int line = splitter_.faultLine();
    // Whatever stops the reading of the first line, it is no header.
    if (!headerSeen_ && *splitter_.fault() != CsvFault::Quote) {
      fail(failed(ReadFault::Header, 1));
      return;
    }
    switch (*splitter_.fault()) {
      case CsvFault::Quote:
        fail(failed(ReadFault::Quote, line));
        break;
      case CsvFault::LongField:
        fail(failed(ReadFault::LongField, line, {}, std::to_string(kLongestCsvField)));
        break;
      case CsvFault::LongLine:
        fail(failed(ReadFault::Fields, line, {}, std::to_string(kMostCsvFields) + "+"));
        break;
    }
  }

  // The fields as UTF-8, in the character set the header showed.
  std::optional<ReadFailure> decode(CsvLine& raw) {
    for (std::string& field : raw.fields) {
      if (charset_ == Charset::Utf8) {
        if (isUtf8(field)) continue;
        const bool cut = !raw.ended && &field == &raw.fields.back() && endsInsideASequence(field);
        return failed(cut ? ReadFault::CutShort : ReadFault::Encoding, raw.number);
      }
      std::optional<std::string> text = utf8FromCp1251(field);
      if (!text) return failed(ReadFault::Encoding, raw.number);
      field = std::move(*text);
    }
    return std::nullopt;
  }

  bool takeHeader(CsvLine& raw) {
    headerSeen_ = true;
    std::string& first = raw.fields.front();
    if (first.starts_with(kUtf8ByteOrderMark)) first.erase(0, kUtf8ByteOrderMark.size());
    const bool utf8 = std::all_of(raw.fields.begin(), raw.fields.end(),
                                  [](const std::string& f) { return isUtf8(f); });
    const bool cut = !raw.ended && endsInsideASequence(raw.fields.back());
    charset_ = utf8 || cut ? Charset::Utf8 : Charset::Cp1251;
    if (auto f = decode(raw)) {
      fail(*f);
      return false;
    }
    if (raw.fields != header()) {
      fail(failed(ReadFault::Header, raw.number));
      return false;
    }
    return true;
  }

  bool takeLine(CsvLine& raw) {
    if (!headerSeen_) return takeHeader(raw);
    TableLine line;
    line.line = raw.number;
    std::optional<ReadFailure> f = decode(raw);
    // The block under the table says whose work it is; it is checked by
    // nothing.
    if (!f && isMetadataLine(raw.fields)) {
      if (linesTaker_ && metadata_.size() < kMostKeptLines) metadata_.push_back(raw);
      return true;
    }
    if (!f) {
      line.fields = std::move(raw.fields);
      f = readFields(line);
    }
    if (f) {
      // A last line without its line break that cannot be read was cut.
      const bool cut =
          !raw.ended && (f->fault == ReadFault::Fields || f->fault == ReadFault::Number ||
                         f->fault == ReadFault::Encoding);
      if (cut) f = failed(ReadFault::CutShort, f->line);
      fail(*f);
      return false;
    }
    const bool sameCalculation =
        pending_ && pending_->fields[kCalculationColumn] == line.fields[kCalculationColumn];
    if (pending_) {
      advance(!sameCalculation);
      if (!sameCalculation) answer();
    }
    if (!sameCalculation) begin(line);
    // A calculation's lines for the taker: a consistent one has at most a
    // table's rows and the lines after them.
    if (linesTaker_ && lines_.size() < kMostKeptLines)
      lines_.push_back(CsvLine{line.line, line.fields});
    pending_ = std::move(line);
    return true;
  }

  void begin(const TableLine& first) {
    lines_.clear();
    current_ = CheckedCalculation{};
    current_.number = first.fields[kCalculationColumn];
    current_.state = first.fields[kStateColumn];
    replay_.emplace(first);
  }

  // The line kept ahead checked, now that it is known whether it is its
  // calculation's last.
  void advance(bool lastLine) {
    const TableLine& line = *pending_;
    if (!current_.disagreement) current_.disagreement = replay_->take(line, lastLine);
    if (!lastLine) return;
    current_.end = line.fields[kEndColumn];
    finalValues(line);
  }

  // The last complete row's fluxes, with the voltages its step computed
  // where the file has them; a calculation stopped in row 1 has its line.
  void finalValues(const TableLine& last) {
    const std::optional<TableLine>& complete = replay_->lastComplete();
    const std::optional<TableLine>& step = replay_->stepLine();
    const TableLine& row = complete ? *complete : last;
    const TableLine& voltages = step ? *step : row;
    current_.finalRow = rowName(row);
    current_.stepVoltages = step.has_value();
    for (int i = 1; i <= 3; ++i) {
      current_.finalVoltage[static_cast<std::size_t>(i)] = voltages.fields[voltageColumn(i)];
      current_.finalFlux[static_cast<std::size_t>(i)] = row.fields[fluxColumn(i)];
    }
    current_.largestError = replay_->largestError();
    for (int i : replay_->typedInResultRow()) {
      current_.typedInResultRow.emplace_back(i, step->fields[fluxColumn(i)]);
    }
  }

  void answer() {
    if (current_.disagreement) allConsistent_ = false;
    take_(current_);
    if (linesTaker_) linesTaker_(current_, lines_);
  }

 public:
  LinesTaker linesTaker_;
  std::vector<CsvLine> metadata_;

 private:
  static constexpr std::size_t kMostKeptLines = 32;
  std::vector<CsvLine> lines_;
  CalculationTaker take_;
  CsvSplitter splitter_;
  std::optional<ReadFailure> failure_;
  bool headerSeen_ = false;
  Charset charset_ = Charset::Utf8;
  std::optional<TableLine> pending_;
  std::optional<Replay> replay_;
  CheckedCalculation current_;
  bool allConsistent_ = true;
};

TableChecker::TableChecker(CalculationTaker take)
    : impl_(std::make_unique<Impl>(std::move(take))) {}
TableChecker::~TableChecker() = default;
void TableChecker::keepLines(LinesTaker take) {
  impl_->linesTaker_ = std::move(take);
}
const std::vector<CsvLine>& TableChecker::metadataLines() const {
  return impl_->metadata_;
}
bool TableChecker::feed(std::string_view bytes) {
  return impl_->feed(bytes);
}
void TableChecker::finish() {
  impl_->finish();
}
const std::optional<ReadFailure>& TableChecker::failure() const {
  return impl_->failure();
}
bool TableChecker::consistent() const {
  return impl_->consistent();
}

bool TableCheck::consistent() const {
  return !failure && std::all_of(calculations.begin(), calculations.end(),
                                 [](const CheckedCalculation& c) { return !c.disagreement; });
}

TableCheck checkTableOfValues(std::string_view bytes) {
  TableCheck check;
  TableChecker checker([&](const CheckedCalculation& c) { check.calculations.push_back(c); });
  if (checker.feed(bytes)) checker.finish();
  check.failure = checker.failure();
  if (check.failure) check.calculations.clear();
  return check;
}

}  // namespace magcircuit
