// SPDX-License-Identifier: MIT
// The check of a table of values: tables the program wrote for whole runs
// over the cell model are consistent, also as a spreadsheet saves them
// again; a copy with one number changed fails at that number's row and
// cell; a file that is no such table is told apart.
#include <gtest/gtest.h>

#include <string>

#include "app/work_end.h"
#include "core/unwind.h"
#include "report/csv_reading.h"
#include "report/report_format.h"
#include "report/table_check.h"
#include "report/text_encoding.h"
#include "support/case_names.h"
#include "support/program_script.h"
#include "support/table_dialect.h"

namespace magcircuit {
namespace {

using test::PrintTo;
using test::ProgramRun;
using test::Script;

// The table after the script, ended there as an ending signal ends it, or
// by a division by zero. Its last line is its last row: the block under the
// table (table_metadata.h), which older tables lack and the check skips, is
// left out.
std::string tableAfter(const Script& script) {
  ProgramRun run{script};
  run.toTheEnd();
  const std::string csv = csvText(run.p.log);
  return csv.substr(0, csv.size() - csvTail(run.p.log).size());
}

Script divergingRun() {
  return Script{}
      .values({"100", "1", "200", "2", "300", "3"})
      .values({"0", "1", "0", "1", "0", "1"})
      .values({"0", "0", "0", "0", "0", "0", "0", "0", "0"});
}

struct RunCase {
  const char* name;
  Script script;
  std::vector<std::string> ends;  // how each calculation went, as its last line names it
};

class ConsistentTable : public ::testing::TestWithParam<RunCase> {};

// Each calculation is consistent, in the table as written and as a
// spreadsheet saves it again.
TEST_P(ConsistentTable, AsWrittenAndAsSavedAgain) {
  const RunCase& c = GetParam();
  const std::string csv = tableAfter(c.script);
  for (const std::string& copy : {csv, inRussianDialect(csv, test::SavedAs::Utf8WithMark),
                                  inRussianDialect(csv, test::SavedAs::Cp1251),
                                  inRussianDialect(csv, test::SavedAs::CommaSeparatedUtf8)}) {
    const TableCheck check = checkTableOfValues(copy);
    ASSERT_FALSE(check.failure) << copy;
    ASSERT_EQ(check.calculations.size(), c.ends.size()) << copy;
    for (std::size_t k = 0; k < c.ends.size(); ++k) {
      const CheckedCalculation& calculation = check.calculations[k];
      EXPECT_FALSE(calculation.disagreement) << "line " << calculation.disagreement->line << " "
                                             << calculation.disagreement->column << "\n"
                                             << copy;
      EXPECT_EQ(calculation.end, c.ends[k]);
    }
    EXPECT_TRUE(check.consistent());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConsistentTable,
    ::testing::Values(
        RunCase{"SpaceInRowFive", Script{}.circuitThroughRow(4).text(" "), {"пробел"}},
        // Branch 1's flux of row 5 is on the unfinished row's line only.
        RunCase{
            "SpaceAfterAFlux", Script{}.circuitThroughRow(4).values({".81"}).text(" "), {"пробел"}},
        // Branch 2's flux of row 5 refused for its sign, then Space.
        RunCase{"SpaceAfterARefusedFlux",
                Script{}.circuitThroughRow(4).values({".81", "-.1"}).text(" "),
                {"пробел"}},
        RunCase{"RowLimit", Script{}.runsOutOfRows(), {"слишком много итераций"}},
        RunCase{"DivergenceInRowEight", Script{}.divergesInRowEight(), {"процесс расходится"}},
        RunCase{"Divergence", divergingRun(), {"процесс расходится"}},
        RunCase{"AbandonedThenRunning",
                Script{}.circuitThroughRow(3).repeat().circuitThroughRow(2),
                {"", ""}},
        // A division by zero in the step after row 1: the conductances
        // 1/Rm0 of 100000, 100000 and -50000 add up to exactly 0.
        RunCase{"FaultAfterRowOne",
                Script{}
                    .values({"100", "1", "100", "1", "100", "-.5"})
                    .values({"0", "1", "0", "1", "0", "1"}),
                {""}}),
    test::CaseName());

// Columns of the table.
enum Column { kRow = 2, kUm1 = 9, kFlux1 = 10, kUm2 = 11, kFlux2 = 12, kError1 = 15, kEnd = 18 };

struct ChangeCase {
  std::size_t line;  // the header is line 1; table row n is line n + 1
  std::size_t column;
  std::string text;
  CheckFault fault;
  int failingLine;
  std::string failingColumn;
};

TEST(TableCheck, AChangedNumberFailsAtTheFirstCellThatNoLongerFollows) {
  const std::string csv = tableAfter(Script{}.circuitThroughRow(4).text(" "));
  const ChangeCase cases[] = {
      // A voltage of row 3 made up.
      {4, kUm2, "7.6", CheckFault::Value, 4, "Um2"},
      // Row 2's flux of branch 1: row 2's own errors change first.
      {3, kFlux1, "0.9", CheckFault::Value, 3, "% 1"},
      // Row 1's flux: row 2's voltages change.
      {2, kFlux2, "0.5", CheckFault::Value, 3, "Um1"},
      // An error made smaller, to look converged.
      {5, kError1 + 1, "0.5", CheckFault::Value, 5, "% 2"},
      // The result row's voltage.
      {6, kUm1, "85", CheckFault::Value, 6, "Um1"},
      // A flux of the wrong sign, which the program would have refused.
      {4, kFlux1, "-0.887", CheckFault::RefusedFlux, 4, "Ф/1000 1"},
      {4, kRow, "4", CheckFault::RowOrder, 4, "строка"},
      {3, 3, "801", CheckFault::Changed, 3, "IW1"},
      {5, kEnd, "пробел", CheckFault::End, 5, "окончание"},
      {2, kError1, "3", CheckFault::ErrorInRowOne, 2, "% 1"},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " column " + std::to_string(c.column));
    const TableCheck check = checkTableOfValues(test::withField(csv, c.line, c.column, c.text));
    ASSERT_FALSE(check.failure);
    ASSERT_EQ(check.calculations.size(), 1u);
    ASSERT_TRUE(check.calculations[0].disagreement);
    const Disagreement& d = *check.calculations[0].disagreement;
    EXPECT_EQ(d.fault, c.fault);
    EXPECT_EQ(d.line, c.failingLine);
    EXPECT_EQ(d.column, c.failingColumn);
    EXPECT_FALSE(check.consistent());
  }
  // The value the arithmetic gives is named: row 3's Um2 as written.
  const TableCheck check = checkTableOfValues(test::withField(csv, 4, kUm2, "7.6"));
  EXPECT_EQ(check.calculations[0].disagreement->expected, test::tableFields(csv)[3][kUm2]);
}

TEST(TableCheck, LinesAfterAnEndAndAResultRowTooEarlyFail) {
  const std::string csv = tableAfter(divergingRun());
  auto lines = test::tableFields(csv);
  // Divergence ends the calculation in row 4 (line 5): a row 5 cannot
  // follow, nor can row 4 go on without naming the end.
  auto rowFive = lines[4];
  rowFive[kRow] = "5";
  lines.insert(lines.begin() + 5, rowFive);
  TableCheck check = checkTableOfValues(test::tableText(lines));
  ASSERT_TRUE(check.calculations[0].disagreement);
  EXPECT_EQ(check.calculations[0].disagreement->fault, CheckFault::AfterEnd);
  EXPECT_EQ(check.calculations[0].disagreement->line, 6);
  lines[4][kEnd] = "";
  check = checkTableOfValues(test::tableText(lines));
  ASSERT_TRUE(check.calculations[0].disagreement);
  EXPECT_EQ(check.calculations[0].disagreement->fault, CheckFault::End);
  EXPECT_EQ(check.calculations[0].disagreement->line, 5);
  // Space is taken from row 3 on: no result row right after row 1.
  auto early = test::tableFields(tableAfter(Script{}.circuitThroughRow(4).text(" ")));
  early.erase(early.begin() + 2, early.begin() + 5);
  check = checkTableOfValues(test::tableText(early));
  ASSERT_TRUE(check.calculations[0].disagreement);
  EXPECT_EQ(check.calculations[0].disagreement->fault, CheckFault::RowOrder);
}

TEST(TableCheck, AFileThatIsNoTableOfValuesIsToldWithItsLine) {
  const std::string csv = tableAfter(Script{}.circuitThroughRow(3).text(" "));
  struct Case {
    std::string text;
    ReadFault fault;
    int line;
  };
  const Case cases[] = {
      {"", ReadFault::Header, 1},
      {"a,b,c\r\n", ReadFault::Header, 1},
      {test::tableText({test::tableFields(csv)[0]}), ReadFault::Empty, 0},
      {test::withField(csv, 3, kUm1, "1O.5"), ReadFault::Number, 3},
      {test::withField(csv, 2, 1, "сдан"), ReadFault::State, 2},
      {test::withField(csv, 4, kRow, "9"), ReadFault::Row, 4},
      {csv + "1,окончен,3\r\n", ReadFault::Fields, 6},
      {csv + "1,\"окончен\r\n", ReadFault::Quote, 6},
      // The header is UTF-8: so must every line be.
      {csv + "\xE8\xF2\xEE\xE3\r\n", ReadFault::Encoding, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TableCheck check = checkTableOfValues(c.text);
    ASSERT_TRUE(check.failure);
    EXPECT_EQ(check.failure->fault, c.fault);
    EXPECT_EQ(check.failure->line, c.line);
    EXPECT_FALSE(check.consistent());
  }
}

// Files made to crash, stall or fool the checker: each is told at its line
// with the fault named, at once.
TEST(TableCheck, HostileCellsAreToldAtTheirLine) {
  const std::string csv = tableAfter(Script{}.circuitThroughRow(3).text(" "));
  const std::string oneMegabyte(1'000'000, '1');
  struct Case {
    const char* name;
    std::string text;
    std::optional<ReadFault> readFault;  // else a disagreement:
    CheckFault fault;
    int line;
  };
  const Case cases[] = {
      // Beyond a float's range: the gap's 1e39 once aborted the check.
      {"HugeGap", test::withField(csv, 2, 4, "1e39"), {}, CheckFault::OutOfRange, 2},
      {"HugeFlux", test::withField(csv, 3, kFlux1, "-1e39"), {}, CheckFault::OutOfRange, 3},
      // 1e-50 is 0 as a float: a flux the program refuses.
      {"TinyFlux", test::withField(csv, 2, kFlux1, "1e-50"), {}, CheckFault::RefusedFlux, 2},
      // A secant resistance Um / flux beyond the range.
      {"OverflowingResistance",
       test::withField(test::withField(csv, 2, kUm1, "3e38"), 2, kFlux1, "1e-30"),
       {},
       CheckFault::Overflow,
       2},
      {"MegabyteNumber", test::withField(csv, 3, kUm1, oneMegabyte), ReadFault::LongField,
       CheckFault::Value, 3},
      {"LongNumber", test::withField(csv, 3, kUm1, std::string(150, '1')), ReadFault::LongNumber,
       CheckFault::Value, 3},
      {"Nul", test::withField(csv, 3, kUm1, std::string("1\0", 2)), ReadFault::Number,
       CheckFault::Value, 3},
      {"EscapeInState", test::withField(csv, 3, 1, "окончен\x1b]0;x\x07"), ReadFault::State,
       CheckFault::Value, 3},
      {"InvalidUtf8", test::withField(csv, 4, kEnd, "\xff"), ReadFault::Encoding, CheckFault::Value,
       4},
      {"MarkInTheMiddle",
       test::withField(csv, 3, 0,
                       "\xEF\xBB\xBF"
                       "1"),
       ReadFault::Calculation, CheckFault::Value, 3},
      {"CalculationZero", test::withField(csv, 3, 0, "0"), ReadFault::Calculation,
       CheckFault::Value, 3},
      {"CalculationNegative", test::withField(csv, 3, 0, "-1"), ReadFault::Calculation,
       CheckFault::Value, 3},
      {"CalculationFraction", test::withField(csv, 3, 0, "1.0"), ReadFault::Calculation,
       CheckFault::Value, 3},
      {"TooManyFields", csv + std::string(1000, ','), ReadFault::Fields, CheckFault::Value, 6},
      // Bytes of no table at all: a first line without a break in 4 KiB.
      {"NoLineBreak", std::string(100'000, 'x'), ReadFault::Header, CheckFault::Value, 1},
      // Cut inside the two bytes of "о" of the last line's state.
      {"CutInsideACharacter", csv.substr(0, csv.rfind("\r\n1,") + 5) + "\xD0", ReadFault::CutShort,
       CheckFault::Value, 5},
      {"CutInsideALine", csv + "1,окончен,итог,800", ReadFault::CutShort, CheckFault::Value, 6},
      // The result row and the row before it lost: the state says it ended.
      {"LastRowsMissing",
       test::tableText([&] {
         auto lines = test::tableFields(csv);
         lines.resize(lines.size() - 2);
         return lines;
       }()),
       {},
       CheckFault::Missing,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableCheck check = checkTableOfValues(c.text);
    EXPECT_FALSE(check.consistent());
    if (c.readFault) {
      ASSERT_TRUE(check.failure);
      EXPECT_EQ(check.failure->fault, *c.readFault);
      EXPECT_EQ(check.failure->line, c.line);
      continue;
    }
    ASSERT_FALSE(check.failure) << static_cast<int>(check.failure->fault);
    ASSERT_EQ(check.calculations.size(), 1u);
    ASSERT_TRUE(check.calculations[0].disagreement);
    EXPECT_EQ(check.calculations[0].disagreement->fault, c.fault);
    EXPECT_EQ(check.calculations[0].disagreement->line, c.line);
  }
}

// The checker reads the file as it comes: a piece at a time gives the same
// answer as the whole, and a calculation is answered once its last line is
// read, before the file ends.
TEST(TableChecker, AnswersEachCalculationAsItsLinesEnd) {
  const std::string csv =
      tableAfter(Script{}.circuitThroughRow(3).repeat().circuitThroughRow(4).text(" "));
  const TableCheck whole = checkTableOfValues(csv);
  ASSERT_EQ(whole.calculations.size(), 2u);
  std::vector<std::string> answered;
  std::size_t answeredBeforeTheEnd = 0;
  TableChecker checker([&](const CheckedCalculation& c) { answered.push_back(c.number); });
  for (char byte : csv) ASSERT_TRUE(checker.feed(std::string_view(&byte, 1)));
  answeredBeforeTheEnd = answered.size();
  checker.finish();
  EXPECT_EQ(answeredBeforeTheEnd, 1u);
  EXPECT_EQ(answered, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(checker.consistent());
  EXPECT_FALSE(checker.failure());
}

// A computed cell agrees when it reads as the very float the arithmetic
// gives, or keeps at least 6 significant digits and is within one unit of
// its last digit: a shorter text would buy a larger tolerance.
TEST(AgreementOf, TheFloatItselfOrSixDigitsWithinAUnit) {
  struct Case {
    float value;
    const char* text;
    CellAgreement agreement;
  };
  const Case cases[] = {
      // The program's own texts, and other texts of the same float.
      {87.673f, "87.673", CellAgreement::Agrees},
      {87.673f, "87,673", CellAgreement::Agrees},
      {87.673f, "8.7673E+01", CellAgreement::Agrees},
      {560, "560", CellAgreement::Agrees},
      {560, "5.6E+2", CellAgreement::Agrees},
      {0, "0", CellAgreement::Agrees},
      {0, "0E+2", CellAgreement::Agrees},
      {25.5f, "25.5", CellAgreement::Agrees},
      {6.675724e-5f, "0,00006675724", CellAgreement::Agrees},
      {-502.75104f, "-502.75104", CellAgreement::Agrees},
      // Six digits within one unit of the last.
      {6.490402f, "6.49040", CellAgreement::Agrees},
      {6.490402f, "6.49041", CellAgreement::Agrees},
      {-10.000001f, "-10.0000", CellAgreement::Agrees},
      {1.2345678e-11f, "1,23457E-11", CellAgreement::Agrees},
      // Six digits, but more than one unit away.
      {6.490402f, "6.49042", CellAgreement::Differs},
      {-10.000001f, "10.0000", CellAgreement::Differs},
      // Shortened: near the value but too short to tell it from others.
      {6.490402f, "6.4904", CellAgreement::TooFewDigits},
      {6.490402f, "6", CellAgreement::TooFewDigits},
      {25.540699f, "0E+2", CellAgreement::TooFewDigits},
      {23.44f, "1E+1", CellAgreement::TooFewDigits},
      {23.44f, "0E+3", CellAgreement::TooFewDigits},
      {-502.75104f, "-5E+2", CellAgreement::TooFewDigits},
      {18.27f, "18", CellAgreement::TooFewDigits},
      {0, "0.00001", CellAgreement::TooFewDigits},
      {6.490402f, "5", CellAgreement::TooFewDigits},
      {18.27f, "17", CellAgreement::TooFewDigits},
      // Short and wrong.
      {6.490402f, "4", CellAgreement::Differs},
      {23.44f, "7.6", CellAgreement::Differs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<NumberText> number = readNumber(c.text);
    ASSERT_TRUE(number);
    EXPECT_EQ(agreementOf(c.value, *number), c.agreement);
  }
}

TEST(ReadNumber, TakesTheTablesAndTheSpreadsheetsFormsAlone) {
  struct Case {
    std::string text;
    bool number;
    int significant;
  };
  const Case cases[] = {
      {"87.673", true, 5},
      {"-0,00120", true, 3},
      {"3,4028235E+038", true, 8},
      {"1.5e-5", true, 2},
      {".5", true, 1},
      {"0", true, 0},
      {"-", false, 0},
      {"1.2.3", false, 0},
      {"1,2.3", false, 0},
      {"1e", false, 0},
      {"1e12345", false, 0},
      {"+1", false, 0},
      {"1 ", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"", false, 0},
      {std::string(100, '1'), true, 100},
      {std::string(101, '1'), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<NumberText> number = readNumber(c.text);
    ASSERT_EQ(number.has_value(), c.number);
    if (number) {
      EXPECT_EQ(number->significant, c.significant);
    }
  }
}

TEST(TableText, Cp1251AndUtf8WithAMarkReadAsTheSameText) {
  // "итог" in CP1251, and with UTF-8's byte order mark.
  EXPECT_EQ(utf8FromTableText("\xE8\xF2\xEE\xE3"), "итог");
  EXPECT_EQ(utf8FromTableText("\xEF\xBB\xBFитог"), "итог");
  EXPECT_EQ(utf8FromTableText("\xD4/1000 \xB8"), "Ф/1000 ё");
  EXPECT_FALSE(utf8FromTableText("\x98"));
}

}  // namespace
}  // namespace magcircuit
