// SPDX-License-Identifier: MIT
#include "report/table_check_answer.h"

#include <optional>
#include <string_view>

#include "messages/messages.h"
#include "report/calculation_result.h"
#include "report/regular_file.h"
#include "report/report_format.h"
#include "report/shown_name.h"

namespace magcircuit {
namespace {

// `text` with its "%s" filled in turn; a "%s" in a value (a file's text
// may hold one) is no place for the next value.
std::string filled(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  auto arg = args.begin();
  for (std::size_t place; arg != args.end() && (place = text.find("%s")) != std::string_view::npos;
       ++arg) {
    out.append(text.substr(0, place));
    out.append(*arg);
    text.remove_prefix(place + 2);
  }
  return out.append(text);
}

// The 5 % criterion over the last complete row's errors, where it has them.
std::string criterion(const CheckedCalculation& c) {
  if (!c.largestError) return {};
  const std::string largest = threeDigitsText(*c.largestError);
  return ", " + filled(*c.largestError < kCriterionPercent
                           ? tr("the criterion of 5 %: met, largest error %s %")
                           : tr("the criterion of 5 %: not met, largest error %s %"),
                       {largest});
}

}  // namespace

// How the calculation went, from the state and the end its table names;
// only an end by Space gives a result.
std::string howItWent(const CheckedCalculation& c) {
  if (c.end == endText(CalculationState::EndedBySpace)) return tr("ended by Space") + criterion(c);
  if (c.end == endText(CalculationState::Diverged)) {
    return tr("ended: the process diverges, the calculation did not converge, no result") +
           criterion(c);
  }
  if (c.end == endText(CalculationState::RowLimit)) {
    return tr("ended: too many iterations, the rows ran out, no result") + criterion(c);
  }
  if (c.state == stateText(CalculationState::Abandoned)) return tr("abandoned (input repeated)");
  if (c.state == stateText(CalculationState::Interrupted)) {
    return tr("not finished (the program ended)");
  }
  if (c.state == stateText(CalculationState::ArithmeticFault)) {
    return tr("not finished (division by zero or overflow)");
  }
  return tr("still running");
}

namespace {

std::string finalValues(const CheckedCalculation& c) {
  std::string text;
  for (std::size_t i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    if (i > 1) text += "; ";
    text += "Um" + n + " = " + c.finalVoltage[i] + " " + tr("A") + ", Ф" + n + " = " +
            c.finalFlux[i] + " " + tr("mWb");
  }
  return text;
}

// The cells a computed value follows from: every voltage and flux of the
// row before for a voltage, the branch's voltage and every flux of its row
// for an error.
std::string basisCells(const Disagreement& d) {
  std::string cells;
  if (d.basis == ValueBasis::PreviousRow) {
    cells = "Um1, Um2, Um3";
  } else if (d.basis == ValueBasis::OwnRow && !d.column.empty()) {
    cells = "Um" + d.column.substr(d.column.size() - 1);
  }
  for (int i = 1; i <= 3; ++i) cells += ", Ф/1000 " + std::to_string(i);
  return cells;
}

std::string valueText(const Disagreement& d, const std::string& line) {
  const std::string found = d.found.empty() ? "\"\"" : d.found;
  if (d.basis == ValueBasis::None || d.basisRow.empty()) {
    return filled(tr("line %s, table row %s: %s is %s, the arithmetic gives %s"),
                  {line, d.row, d.column, found, d.expected});
  }
  return filled(tr("line %s, table row %s: %s is %s, the arithmetic gives %s from %s of table row "
                   "%s: this cell or one of those was changed"),
                {line, d.row, d.column, found, d.expected, basisCells(d), d.basisRow});
}

}  // namespace

// A result row of an earlier version, with what was typed after the last
// complete row in place of that row's fluxes.
std::string typedInResultRow(const CheckedCalculation& c) {
  std::string text;
  for (const auto& [branch, flux] : c.typedInResultRow) {
    text += "; " + filled(tr("the result row's Ф/1000 %s is %s, typed after table row %s (as "
                             "earlier versions wrote it), not the result's"),
                          {std::to_string(branch), flux, c.finalRow});
  }
  return text;
}

std::string disagreementText(const Disagreement& d) {
  const std::string line = std::to_string(d.line);
  switch (d.fault) {
    case CheckFault::Value:
      return valueText(d, line);
    case CheckFault::TooFewDigits:
      return filled(tr("line %s, table row %s: %s is %s, too few digits to be checked (a copy "
                       "keeps at least 6 or the program's own); the arithmetic gives %s"),
                    {line, d.row, d.column, d.found, d.expected});
    case CheckFault::OutOfRange:
      return filled(
          tr("line %s, table row %s: %s is %s, beyond the range of the program's numbers"),
          {line, d.row, d.column, d.found});
    case CheckFault::RowOrder:
      return filled(tr("line %s: table row %s, where table row %s comes next"),
                    {line, d.row, d.expected});
    case CheckFault::Changed:
      return filled(tr("line %s, table row %s: %s is %s, but %s on the calculation's first line"),
                    {line, d.row, d.column, d.found, d.expected});
    case CheckFault::RefusedFlux:
      return filled(
          tr("line %s, table row %s: %s is %s, a flux the program does not take there (0, or of "
             "the wrong sign)"),
          {line, d.row, d.column, d.found});
    case CheckFault::ErrorInRowOne:
      return filled(tr("line %s, table row 1: %s is %s, but row 1 has no errors"),
                    {line, d.column, d.found});
    case CheckFault::End:
      return filled(tr("line %s, table row %s: %s is \"%s\", the arithmetic gives \"%s\""),
                    {line, d.row, d.column, d.found, d.expected});
    case CheckFault::Missing:
      return filled(tr("the calculation stops at table row %s (line %s) without its end, though "
                       "its state says it ended: lines are missing"),
                    {d.row, line});
    case CheckFault::AfterEnd:
      return filled(tr("line %s: table row %s comes after the calculation's end"), {line, d.row});
    case CheckFault::Fault:
      return filled(
          tr("line %s: table row %s comes after a division by zero or an overflow, which ends the "
             "program"),
          {line, d.row});
    case CheckFault::Overflow:
      return filled(tr("line %s, table row %s: the arithmetic divides by zero or overflows here, "
                       "which ends the program before the row is complete"),
                    {line, d.row});
  }
  return {};
}

std::string readFailureText(const ReadFailure& f) {
  const std::string line = std::to_string(f.line);
  switch (f.fault) {
    case ReadFault::Encoding:
      return filled(tr("line %s is not in the character set of the header (UTF-8 or CP1251)"),
                    {line});
    case ReadFault::CutShort:
      return filled(tr("the file ends inside line %s, which is cut short: lines are missing"),
                    {line});
    case ReadFault::Quote:
      return filled(tr("the quoted field begun on line %s is never closed"), {line});
    case ReadFault::LongField:
      return filled(tr("line %s has a field of more than %s bytes, longer than any of the table"),
                    {line, f.text});
    case ReadFault::Header:
      return filled(tr("line %s is not the header of the table"), {line});
    case ReadFault::Fields:
      return filled(tr("line %s has %s fields, not 19"), {line, f.text});
    case ReadFault::Number:
      return filled(tr("line %s: %s is \"%s\", not a number"), {line, f.column, f.text});
    case ReadFault::LongNumber:
      return filled(tr("line %s: %s is a number of %s characters, longer than any the program "
                       "writes"),
                    {line, f.column, f.text});
    case ReadFault::Calculation:
      return filled(tr("line %s: the calculation \"%s\" is not a positive whole number"),
                    {line, f.text});
    case ReadFault::State:
      return filled(tr("line %s: the state \"%s\" is not one the program writes"), {line, f.text});
    case ReadFault::Row:
      return filled(tr("line %s: the table row \"%s\" is neither 1 to 8 nor \"итог\""),
                    {line, f.text});
    case ReadFault::Empty:
      return tr("it holds no table row");
  }
  return {};
}

namespace {

bool writeAll(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

std::string calculationAnswer(const CheckedCalculation& c) {
  const std::string text =
      c.disagreement
          ? filled(tr("calculation %s: not consistent: %s"),
                   {c.number, disagreementText(*c.disagreement)})
          : filled(c.end == endText(CalculationState::EndedBySpace)
                       ? tr("calculation %s: consistent, %s; result (table row %s): %s")
                       : tr("calculation %s: consistent, %s; last values (table row %s): %s"),
                   {c.number, howItWent(c), c.finalRow, finalValues(c)}) +
                typedInResultRow(c);
  // Everything but the program's own words comes from the file.
  return shownText(text) + "\n";
}

std::string failureAnswer(const std::string& path, const ReadFailure& failure) {
  return "magcircuit: " +
         shownText(filled(tr("'%s' is not a table of values written by magcircuit: %s"),
                          {path, readFailureText(failure)})) +
         "\n";
}

CheckAnswer answerForTable(const std::string& path, const TableCheck& check) {
  if (check.failure) return {2, {}, failureAnswer(path, *check.failure)};
  CheckAnswer answer;
  for (const CheckedCalculation& c : check.calculations) answer.out += calculationAnswer(c);
  answer.status = check.consistent() ? 0 : 1;
  return answer;
}

int answerTableCheck(const std::string& path, std::FILE* out, std::FILE* err) {
  // Each calculation is answered as soon as its last line is read.
  TableChecker checker([&](const CheckedCalculation& c) { writeAll(out, calculationAnswer(c)); });
  const std::optional<std::string> unread =
      readRegularFile(path, [&](std::string_view bytes) { return checker.feed(bytes); });
  if (unread) {
    writeAll(err, "magcircuit: " + shownText(filled(tr("cannot read '%s': %s"), {path, *unread})) +
                      "\n");
    return 2;
  }
  checker.finish();
  if (checker.failure()) {
    writeAll(err, failureAnswer(path, *checker.failure()));
    return 2;
  }
  return checker.consistent() ? 0 : 1;
}

}  // namespace magcircuit
