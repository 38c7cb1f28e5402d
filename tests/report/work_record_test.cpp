// SPDX-License-Identifier: MIT
// The record of the student's work that the end of the program leaves, made
// from whole runs over the cell model: the tables as the screen showed them,
// plain text.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/work_end.h"
#include "core/unwind.h"
#include "report/work_record.h"
#include "support/program_script.h"
#include "texts/credits.h"

namespace magcircuit {
namespace {

using test::ProgramRun;
using test::Script;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The input table of Script::circuitThroughRow as it stands when complete.
const std::vector<std::string> kCircuitInputTable = {
    "              ╔══════════════╤══════════════╤══════════════╗",
    "              ║   ВЕТВЬ 1    │   ВЕТВЬ 2    │   ВЕТВЬ 3    ║",
    "              ╟───────┬──────┼───────┬──────┼───────┬──────╢",
    "              ║  IW   │ Rm0/ │  IW   │ Rm0/ │  IW   │ Rm0/ ║",
    "              ║       │100000│       │100000│       │100000║",
    "              ╠═══════╪══════╪═══════╪══════╪═══════╪══════╣",
    "              ║   A   │ 1/Гн │   А   │ 1/Гн │   А   │ 1/Гн ║",
    "              ╟───────┼──────┼───────┼──────┼───────┼──────╢",
    "              ║ 800   │ 3    │ 500   │ 2    │ 0     │ 4    ║",
    "              ╚═══════╧══════╧═══════╧══════╧═══════╧══════╝",
};
const std::vector<std::string> kTableHead = {
    " ╔═════╤════════════════╤════════════════╤════════════════╤═════════════════╗",
    " ║     │    ВЕТВЬ 1     │    ВЕТВЬ 2     │    ВЕТВЬ 3     │  О Ш И Б К И    ║",
    " ║  N  ├───────┬────────┼───────┬────────┼───────┬────────┼─────┬─────┬─────╢",
    " ║ П/П │  Um   │ Ф/1000 │  Um   │ Ф/1000 │  Um   │ Ф/1000 │  %  │  %  │  %  ║",
    " ╠═════╪═══════╪════════╪═══════╪════════╪═══════╪════════╪═════╪═════╪═════╣",
};
const std::string kSeparator =
    " ╟─────┼───────┼────────┼───────┼────────┼───────┼────────┼─────┼─────┼─────╢";
const std::string kBottom =
    " ╚═════╧═══════╧════════╧═══════╧════════╧═══════╧════════╧═════╧═════╧═════╝";
// Rows 1 to 3 of the circuit.
const std::vector<std::string> kCircuitRows = {
    " ║  1  │ 200   │ 1.371  │ 50    │ .600   │ -150  │ -1.20  │  -  │  -  │  -  ║",
    " ║  2  │    110│ 1.015  │     11│ .164   │   -110│ -1.01  │ 26  │ 44  │  9  ║",
    " ║  3  │     88│ .887   │  7.440│ .113   │   -101│ -.966  │  8  │  4  │  3  ║",
};
const std::string kCircuitRowFour =
    " ║  4  │     82│ .848   │  7.179│ .110   │    -97│ -.943  │  2  │  2  │  1  ║";

// The whole record: input table, a blank, the head, the data rows with
// separators between them, the bottom, the end message, a blank, the credit.
// A finished calculation's last row is marked as the result's, and its
// result stands after the message, after a blank.
std::vector<std::string> record(const std::vector<std::string>& input,
                                const std::vector<std::string>& rows, std::string_view endLine,
                                const std::vector<std::string>& result = {}) {
  std::vector<std::string> lines = input;
  lines.push_back("");
  lines.insert(lines.end(), kTableHead.begin(), kTableHead.end());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) lines.push_back(kSeparator);
    lines.push_back(rows[k] + (!result.empty() && k + 1 == rows.size() ? " ◄" : ""));
  }
  lines.push_back(kBottom);
  if (!endLine.empty()) lines.emplace_back(endLine);
  if (!result.empty()) {
    lines.push_back("");
    lines.insert(lines.end(), result.begin(), result.end());
  }
  lines.push_back("");
  lines.emplace_back(kCreditLine);
  return lines;
}

std::vector<std::string> circuitRowsAnd(std::initializer_list<std::string> more) {
  std::vector<std::string> rows = kCircuitRows;
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// Characters of a UTF-8 line, each one column of the terminal.
std::size_t utf8Columns(std::string_view line) {
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

// Runs the script to its end: through the exit screen, or, when the program
// still waits, ended there as an ending signal ends it.
std::string recordAfter(const Script& script) {
  ProgramRun run{script};
  run.toTheEnd();
  return endRecord(run.p.log);
}

// Names the first line that differs, in plain text.
::testing::AssertionResult sameLines(const std::vector<std::string>& actual,
                                     const std::vector<std::string>& expected) {
  for (std::size_t k = 0; k < std::max(actual.size(), expected.size()); ++k) {
    const std::string a = k < actual.size() ? actual[k] : "(none)";
    const std::string e = k < expected.size() ? expected[k] : "(none)";
    if (a != e) {
      return ::testing::AssertionFailure() << "line " << k + 1 << " is\n" << a << "\nnot\n" << e;
    }
  }
  return ::testing::AssertionSuccess();
}

struct RecordCase {
  const char* what;
  Script script;
  std::vector<std::string> expected;
};

TEST(WorkRecord, HoldsTheTablesAsTheScreenShowedThemAtTheEnd) {
  constexpr std::string_view kEnded = "                   Р А С Ч Е Т   О К О Н Ч Е Н   ! ! !";
  const std::string rowFiveTyped =
      " ║  5  │     80│ .8     │       │        │       │        │     │     │     ║";
  const std::string resultRowFour =
      " ║  4  │  79.73│  0.85  │  7.013│  0.11  │ -96.81│ -0.94  │  2  │  2  │  1  ║";
  // 0.848 + 0.110 - 0.943 = 0.015 mWb of 0.943.
  const std::vector<std::string> resultOfRowFour = {
      "Результат по строке 4 (выделенная строка результата, отмечена ◄)",
      "Окончание: пробел (студент счел все погрешности меньше 5 %)",
      "Магнитное напряжение между узлами Uab = 471.49445 А",
      "Ветвь 1: Um1 = 79.72838 А, Ф1 = 0.000848 Вб (0.848 мВб, как введено)",
      "Ветвь 2: Um2 = 7.013234 А, Ф2 = 0.00011 Вб (0.11 мВб, как введено)",
      "Ветвь 3: Um3 = -96.807014 А, Ф3 = -0.000943 Вб (-0.943 мВб, как введено)",
      "Невязка узлового уравнения, строка 4: Ф1 + Ф2 + Ф3 = 1.5e-05 Вб = 0.015 мВб",
      "Невязка в процентах от наибольшего |Ф|: 1.59 %",
  };
  const RecordCase cases[] = {
      {"Space in row 5, Enter at the final prompt", Script{}.circuitThroughRow(4).text(" \r"),
       record(kCircuitInputTable, circuitRowsAnd({resultRowFour}), kEnded, resultOfRowFour)},
      // The text typed at the final prompt covers the start of the message
      // on the screen; the record keeps the message.
      {"Space in row 5, typed text at the final prompt",
       Script{}.circuitThroughRow(4).text(" 12\r"),
       record(kCircuitInputTable, circuitRowsAnd({resultRowFour}), kEnded, resultOfRowFour)},
      {"Закончить in the middle of row 5",
       Script{}.circuitThroughRow(4).text(".8").keys({test::fkey(10), test::enter()}),
       record(kCircuitInputTable, circuitRowsAnd({kCircuitRowFour, rowFiveTyped}), "")},
      {"a signal in the middle of row 5", Script{}.circuitThroughRow(4).text(".8"),
       record(kCircuitInputTable, circuitRowsAnd({kCircuitRowFour, rowFiveTyped}), "")},
      // The help window over the table is no part of the work.
      {"a signal over the help of row 5",
       Script{}.circuitThroughRow(4).text(".8").keys({test::fkey(1)}),
       record(kCircuitInputTable, circuitRowsAnd({kCircuitRowFour, rowFiveTyped}), "")},
      {"Закончить over the help in row 1",
       Script{}.circuitInput().text("20").keys({test::fkey(1), test::fkey(10), test::enter()}),
       record(kCircuitInputTable,
              {" ║  1  │ 20    │        │       │        │       │        │     │     │     ║"},
              "")},
      {"a restart discards the abandoned calculation",
       Script{}.circuitThroughRow(3).repeat().circuitInput().text("-"),
       record(kCircuitInputTable,
              {" ║  1  │ -     │        │       │        │       │        │     │     │     ║"},
              "")},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(sameLines(linesOf(recordAfter(c.script)), c.expected));
  }
}

TEST(WorkRecord, EndsOfTheCalculationLeaveTheirMessage) {
  const std::string divergence =
      "  П Р О Ц Е С С   Р А С Х О Д И Т С Я  !   П Р О В Е Р Ь Т Е   Д А Н Н Ы Е";
  const std::string rowLimit =
      "  С Л И Ш К О М  М Н О Г О  И Т Е Р А Ц И Й   П Р О В Е Р Ь Т Е  Д А Н Н Ы Е";
  struct EndCase {
    const char* what;
    Script script;
    int rows;
    std::string endLine;
    std::string endStatement;
    std::string voltageTwo;  // all digits of the cell's 110
  };
  const EndCase cases[] = {
      {"divergence after row 8", Script{}.divergesInRowEight(), 8, divergence,
       "Окончание: процесс расходится (погрешности 9 раз не уменьшились)", "109.736946"},
      {"too many iterations", Script{}.runsOutOfRows(), 8, rowLimit,
       "Окончание: слишком много итераций (заполнена последняя строка таблицы)", "110.12325"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script script = c.script;
    const std::vector<std::string> lines = linesOf(recordAfter(script.text("\r")));
    // Input table, blank, head, rows with separators, bottom, message,
    // blank, eight lines of the result, blank, credit.
    ASSERT_EQ(lines.size(), 10u + 1 + 5 + (2 * c.rows - 1) + 1 + 1 + 1 + 8 + 1 + 1);
    EXPECT_EQ(lines[16 + 2 * c.rows], c.endLine);
    // The last row is the result's; its voltages came from row 7's step.
    EXPECT_EQ(lines[14 + 2 * c.rows],
              " ║  8  │  0.000│ 0      │    110│ 1.015  │     31│ .411   │ >99 │  0  │  1  ║ ◄");
    EXPECT_EQ(lines[18 + 2 * c.rows], "Результат по строке 8 (последняя строка, отмечена ◄)");
    EXPECT_EQ(lines[19 + 2 * c.rows], c.endStatement);
    EXPECT_EQ(lines[21 + 2 * c.rows], "Ветвь 1: Um1 = 0 А, Ф1 = 0 Вб (0 мВб, как введено)");
    EXPECT_EQ(lines[22 + 2 * c.rows],
              "Ветвь 2: Um2 = " + c.voltageTwo + " А, Ф2 = 0.001015 Вб (1.015 мВб, как введено)");
    // 0 + 1.015 + 0.411 mWb, of the largest, 1.015.
    EXPECT_EQ(lines[24 + 2 * c.rows],
              "Невязка узлового уравнения, строка 8: Ф1 + Ф2 + Ф3 = 0.001426 Вб = 1.426 мВб");
    EXPECT_EQ(lines[25 + 2 * c.rows], "Невязка в процентах от наибольшего |Ф|: 140.49 %");
    for (const std::string& line : lines) EXPECT_LE(utf8Columns(line), 80u) << line;
  }
}

// A division by zero as row 1's first pair is added to the node sums (its
// "-" already written): the work on the screen shows the data that caused
// it, and the calculation is marked so.
TEST(WorkRecord, AFaultLeavesTheDataThatCausedIt) {
  ProgramRun run{Script{}.values({"100", "0", "50", "1", "50", "1"}).values({"0", "2"})};
  EXPECT_THROW(runProgram(run.p), ArithmeticFault);
  closeRunLog(run.p, CalculationState::ArithmeticFault);
  const std::vector<std::string> lines = linesOf(workOnScreen(run.p.log));
  ASSERT_EQ(lines.size(), 10u + 1 + 5 + 1 + 1);
  EXPECT_EQ(lines[8], "              ║ 100   │ 0    │ 50    │ 1    │ 50    │ 1    ║");
  EXPECT_EQ(lines[16],
            " ║  1  │ 0     │ 2      │       │        │       │        │  -  │     │     ║");
  EXPECT_EQ(run.p.log.calculations.back().state, CalculationState::ArithmeticFault);
}

TEST(WorkRecord, IsTheCreditLineAloneBeforeTheInputTableIsComplete) {
  const std::string creditOnly = std::string(kCreditLine) + "\n";
  const Script scripts[] = {
      Script{}.keys({test::fkey(10), test::enter()}),
      Script{}.values({"800", "3", "500", "2", "0"}).text("4"),
      // All six cells empty: the table is drawn again, nothing is complete.
      Script{}.values({"", "", "", "", "", ""}),
      Script{}.circuitThroughRow(2).repeat().values({"1", "2"}),
  };
  for (const Script& script : scripts) EXPECT_EQ(recordAfter(script), creditOnly);
}

}  // namespace
}  // namespace magcircuit
