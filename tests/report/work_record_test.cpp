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
  // The voltages of the highlighted row, row 4's own fluxes as typed;
  // 0.848 + 0.110 - 0.943 = 0.015 mWb of 0.943.
  const std::vector<std::string> resultOfRowFour = {
      "Результат по строке 4 (выделенная строка результата, отмечена ◄)",
      "Окончание: пробел; критерий 5 %: выполнен, наибольшая погрешность 2.36 %",
      "Магнитное напряжение между узлами Uab = 471.5 А",
      "Ветвь 1: Um1 = 79.73 А, Ф1 = 0.848 мВб",
      "Ветвь 2: Um2 = 7.013 А, Ф2 = 0.11 мВб",
      "Ветвь 3: Um3 = -96.81 А, Ф3 = -0.943 мВб",
      "Невязка узлового уравнения, строка 4: Ф1 + Ф2 + Ф3 = 0.0150 мВб",
      "Невязка в процентах от наибольшего |Ф|: 1.59 %",
  };
  // The screen's result row shows the fluxes as they stand, a refused one
  // too; the result keeps to row 4's and lists the typed ones apart.
  const std::string resultRowFourRefused =
      " ║  4  │  79.73│  0.00  │  7.013│  0.11  │ -96.81│ -0.94  │  2  │  2  │  1  ║";
  std::vector<std::string> resultAfterRefusal = resultOfRowFour;
  resultAfterRefusal.insert(resultAfterRefusal.end(),
                            {"Введено в незаконченной строке 5 (в результат не входит):",
                             "  Ф1 = 0 мВб (отвергнуто: поток 0)"});
  const std::string resultRowFourTaken =
      " ║  4  │  79.73│  0.81  │  7.013│ -0.10  │ -96.81│ -0.94  │  2  │  2  │  1  ║";
  std::vector<std::string> resultAfterTwoTyped = resultOfRowFour;
  resultAfterTwoTyped.insert(
      resultAfterTwoTyped.end(),
      {"Введено в незаконченной строке 5 (в результат не входит):", "  Ф1 = 0.81 мВб (принято)",
       "  Ф2 = -0.1 мВб (отвергнуто: знак не тот, что у Um)"});
  const RecordCase cases[] = {
      {"Space in row 5, Enter at the final prompt", Script{}.circuitThroughRow(4).text(" \r"),
       record(kCircuitInputTable, circuitRowsAnd({resultRowFour}), kEnded, resultOfRowFour)},
      {"Space after a refused flux in row 5",
       Script{}.circuitThroughRow(4).values({"0"}).text(" \r"),
       record(kCircuitInputTable, circuitRowsAnd({resultRowFourRefused}), kEnded,
              resultAfterRefusal)},
      {"Space after a taken and a refused flux in row 5",
       Script{}.circuitThroughRow(4).values({".81", "-.1"}).text(" \r"),
       record(kCircuitInputTable, circuitRowsAnd({resultRowFourTaken}), kEnded,
              resultAfterTwoTyped)},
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
    std::string endLine;
    std::string named;  // what the end is called: no result
    std::string step;   // the voltages row 8's step computed
  };
  const EndCase cases[] = {
      {"divergence after row 8", Script{}.divergesInRowEight(), divergence,
       "Расчет не сошелся: процесс расходится (погрешности 9 раз не уменьшились)",
       "  Uab = 385.7 А, Um1 = 0.000 А, Um2 = 109.7 А, Um3 = 31.52 А"},
      {"too many iterations", Script{}.runsOutOfRows(), rowLimit,
       "Строки кончились: заполнена последняя строка таблицы (слишком много итераций)",
       "  Uab = 385.6 А, Um1 = 0.000 А, Um2 = 110.1 А, Um3 = 31.66 А"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script script = c.script;
    const std::vector<std::string> lines = linesOf(recordAfter(script.text("\r")));
    // Input table, blank, head, eight rows with separators, bottom,
    // message, blank, ten lines of last values, blank, credit.
    constexpr std::size_t kStatements = 10u + 1 + 5 + 15 + 1 + 1 + 1;
    ASSERT_EQ(lines.size(), kStatements + 10 + 1 + 1);
    EXPECT_EQ(lines[kStatements - 2], c.endLine);
    // The last row is marked; its voltages are those row 7's step computed.
    EXPECT_EQ(lines[kStatements - 4],
              " ║  8  │  0.000│ 0      │    110│ 1.015  │     31│ .411   │ >99 │  0  │  1  ║ ◄");
    // Row 8's own values as its cells show them, then the voltages its step
    // computed; 0 + 1.015 + 0.411 mWb, of the largest, 1.015.
    const std::vector<std::string> statements = {
        c.named,
        "Результата нет. Последние значения, строка 8 (отмечена ◄):",
        "Строка 8: критерий 5 %: не выполнен, наибольшая погрешность 999 %",
        "Ветвь 1: Um1 = 0.000 А, Ф1 = 0 мВб",
        "Ветвь 2: Um2 = 110 А, Ф2 = 1.015 мВб",
        "Ветвь 3: Um3 = 31 А, Ф3 = 0.411 мВб",
        "Напряжения, вычисленные по строке 8 (от них отсчитаны ее погрешности):",
        c.step,
        "Невязка узлового уравнения, строка 8: Ф1 + Ф2 + Ф3 = 1.43 мВб",
        "Невязка в процентах от наибольшего |Ф|: 140 %",
    };
    EXPECT_TRUE(sameLines(
        std::vector<std::string>(lines.begin() + kStatements, lines.begin() + kStatements + 10),
        statements));
    for (const std::string& line : lines) {
      EXPECT_LE(utf8Columns(line), 80u) << line;
      EXPECT_EQ(line.find("итог"), std::string::npos) << line;
      EXPECT_EQ(line.find("Результат "), std::string::npos) << line;
    }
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
