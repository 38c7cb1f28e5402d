// SPDX-License-Identifier: MIT
#include "report/table_check_answer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "messages/messages.h"
#include "report/calculation_result.h"
#include "report/report_format.h"

namespace magcircuit {
namespace {

// `text` with its "%s" filled in turn.
std::string filled(std::string text, std::initializer_list<std::string_view> args) {
  for (std::string_view arg : args) text = fill(std::move(text), arg);
  return text;
}

// How the calculation went, from the state and the end its table names.
std::string howItWent(const CheckedCalculation& c) {
  if (c.end == endText(CalculationState::EndedBySpace)) return tr("ended by Space");
  if (c.end == endText(CalculationState::Diverged)) return tr("ended: the process diverges");
  if (c.end == endText(CalculationState::RowLimit)) return tr("ended: too many iterations");
  if (c.state == stateText(CalculationState::Abandoned)) return tr("abandoned (input repeated)");
  if (c.state == stateText(CalculationState::Interrupted)) {
    return tr("not finished (the program ended)");
  }
  if (c.state == stateText(CalculationState::ArithmeticFault)) {
    return tr("not finished (division by zero or overflow)");
  }
  return tr("still running");
}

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

std::string disagreementText(const Disagreement& d) {
  const std::string line = std::to_string(d.line);
  switch (d.fault) {
    case CheckFault::Value:
      return filled(tr("line %s, table row %s: %s is %s, the arithmetic gives %s"),
                    {line, d.row, d.column, d.found.empty() ? "\"\"" : d.found, d.expected});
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
    case CheckFault::AfterEnd:
      return filled(tr("line %s: table row %s comes after the calculation's end"), {line, d.row});
    case CheckFault::Fault:
      return filled(
          tr("line %s: table row %s comes after a division by zero or an overflow, which ends the "
             "program"),
          {line, d.row});
  }
  return {};
}

std::string readFailureText(const ReadFailure& f) {
  const std::string line = std::to_string(f.line);
  switch (f.fault) {
    case ReadFault::Encoding:
      return tr("its text is neither UTF-8 nor CP1251");
    case ReadFault::Quote:
      return tr("a quoted field is never closed");
    case ReadFault::Header:
      return filled(tr("line %s is not the header of the table"), {line});
    case ReadFault::Fields:
      return filled(tr("line %s has %s fields, not 19"), {line, f.text});
    case ReadFault::Number:
      return filled(tr("line %s: %s is \"%s\", not a number"), {line, f.column, f.text});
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

bool writeAll(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

CheckAnswer answerForTable(const std::string& path, const TableCheck& check) {
  if (check.failure) {
    return {2,
            {},
            "magcircuit: " +
                filled(tr("'%s' is not a table of values written by magcircuit: %s"),
                       {path, readFailureText(*check.failure)}) +
                "\n"};
  }
  CheckAnswer answer;
  for (const CheckedCalculation& c : check.calculations) {
    if (c.disagreement) {
      answer.out += filled(tr("calculation %s: not consistent: %s"),
                           {c.number, disagreementText(*c.disagreement)}) +
                    "\n";
    } else {
      answer.out += filled(tr("calculation %s: consistent, %s; final values (table row %s): %s"),
                           {c.number, howItWent(c), c.finalRow, finalValues(c)}) +
                    "\n";
    }
  }
  answer.status = check.consistent() ? 0 : 1;
  return answer;
}

int answerTableCheck(const std::string& path, std::FILE* out, std::FILE* err) {
  const std::filesystem::path file(std::u8string(path.begin(), path.end()));
  const auto refuse = [&](const std::string& reason) {
    writeAll(err, "magcircuit: " + filled(tr("cannot read '%s': %s"), {path, reason}) + "\n");
    return 2;
  };
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return refuse(error ? error.message() : tr("not a regular file"));
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse(std::strerror(errno));
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const CheckAnswer answer = answerForTable(path, checkTableOfValues(bytes));
  writeAll(out, answer.out);
  writeAll(err, answer.err);
  return answer.status;
}

}  // namespace magcircuit
