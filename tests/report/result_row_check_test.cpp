// SPDX-License-Identifier: MIT
// The lines after a calculation's last complete row in the table of values
// and what --check says of them: the result row holds that row's own
// fluxes (a file of an earlier version that holds what was typed after it
// is read and named so), a calculation that diverged or ran out of rows
// has its last values and is called no result, and the 5 % criterion is
// stated as the arithmetic gives it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/work_end.h"
#include "report/csv_layout.h"
#include "report/report_format.h"
#include "report/table_check.h"
#include "report/table_check_answer.h"
#include "support/program_script.h"
#include "support/table_dialect.h"

namespace magcircuit {
namespace {

using test::ProgramRun;
using test::Script;
using Fields = std::vector<std::vector<std::string>>;

// The table's lines without the block under it (table_metadata.h).
Fields tableAfter(const Script& script) {
  ProgramRun run{script};
  run.toTheEnd();
  const std::string csv = csvText(run.p.log);
  return test::tableFields(csv.substr(0, csv.size() - csvTail(run.p.log).size()));
}

std::string answerOf(const Fields& lines) {
  const CheckAnswer answer = answerForTable("t.csv", checkTableOfValues(test::tableText(lines)));
  EXPECT_EQ(answer.err, "");
  return answer.out;
}

Script rowsOneToFour() {
  return Script{}.circuitThroughRow(4);
}

struct TypedCase {
  const char* what;
  Script script;  // rows 1 to 4 and what was typed into row 5
  // The unfinished row's flux and error cells of branches 1..3; none
  // without a line for it.
  std::optional<std::array<std::string, 6>> unfinished;
};

TEST(ResultRowInTheTable, HoldsTheLastCompleteRowsFluxesWhateverWasTypedAfterIt) {
  const TypedCase cases[] = {
      {"nothing typed", rowsOneToFour(), std::nullopt},
      {"a refused 0", rowsOneToFour().values({"0"}), {{"0", "отвергнуто", "", "", "", ""}}},
      {"taken, then refused for its sign",
       rowsOneToFour().values({".81", "-.1"}),
       {{"0.81", "", "-0.1", "отвергнуто", "", ""}}},
      {"two taken", rowsOneToFour().values({".81", ".105"}), {{"0.81", "", "0.105", "", "", ""}}},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script script = c.script;
    const Fields lines = tableAfter(script.text(" "));
    // Header, rows 1 to 4, the unfinished row 5 if anything was typed, the
    // result row.
    ASSERT_EQ(lines.size(), c.unfinished ? 7u : 6u);
    const std::vector<std::string>& result = lines.back();
    EXPECT_EQ(result[csv::kRowColumn], kResultRowName);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(result[csv::fluxColumn(i)], lines[4][csv::fluxColumn(i)]) << i;
      EXPECT_EQ(result[csv::errorColumn(i)], lines[4][csv::errorColumn(i)]) << i;
    }
    if (c.unfinished) {
      const std::vector<std::string>& typed = lines[5];
      EXPECT_EQ(typed[csv::kRowColumn], "5 (не окончена)");
      for (int i = 1; i <= 3; ++i) {
        const auto k = static_cast<std::size_t>(2 * (i - 1));
        EXPECT_EQ(typed[csv::fluxColumn(i)], (*c.unfinished)[k]) << i;
        EXPECT_EQ(typed[csv::errorColumn(i)], (*c.unfinished)[k + 1]) << i;
        // The voltage row 5 showed, which is the result row's, where typed.
        EXPECT_EQ(typed[csv::voltageColumn(i)],
                  (*c.unfinished)[k].empty() ? "" : result[csv::voltageColumn(i)])
            << i;
      }
      EXPECT_EQ(typed[csv::kEndColumn], "");
    }
    const TableCheck check = checkTableOfValues(test::tableText(lines));
    ASSERT_TRUE(check.consistent()) << test::tableText(lines);
    const CheckedCalculation& calculation = check.calculations[0];
    EXPECT_EQ(calculation.finalRow, "4");
    EXPECT_TRUE(calculation.stepVoltages);
    EXPECT_EQ(calculation.finalVoltage[1], result[csv::voltageColumn(1)]);
    EXPECT_TRUE(calculation.typedInResultRow.empty());
  }
}

TEST(ResultRowInTheTable, AnUnfinishedRowThatDoesNotFollowFails) {
  // Row 5: branch 1's 0.81 taken, branch 2's -0.1 refused.
  const Fields written = tableAfter(rowsOneToFour().values({".81", "-.1"}).text(" "));
  ASSERT_EQ(written.size(), 7u);
  struct Forged {
    const char* what;
    std::size_t line;  // of the fields; the unfinished row is 5, the result row 6
    std::size_t column;
    std::string text;
    CheckFault fault;
    int failingLine;
  };
  const Forged cases[] = {
      {"a voltage the row did not show", 5, csv::voltageColumn(1), "79.9999", CheckFault::Value, 6},
      {"a taken flux marked refused", 5, csv::errorColumn(1), "отвергнуто", CheckFault::Value, 6},
      {"a refused flux not marked", 5, csv::errorColumn(2), "", CheckFault::RefusedFlux, 6},
      {"a flux after the refused one", 5, csv::fluxColumn(3), "-0.9", CheckFault::Value, 6},
      {"a voltage without its flux", 5, csv::voltageColumn(3), "-96.8", CheckFault::Value, 6},
      {"another row's number", 5, csv::kRowColumn, "4 (не окончена)", CheckFault::RowOrder, 6},
      // With the unfinished row written, the result row's fluxes are row 4's.
      {"a typed flux in the result row", 6, csv::fluxColumn(1), "0.81", CheckFault::Value, 7},
  };
  for (const Forged& c : cases) {
    SCOPED_TRACE(c.what);
    Fields lines = written;
    lines[c.line][c.column] = c.text;
    const TableCheck check = checkTableOfValues(test::tableText(lines));
    ASSERT_FALSE(check.failure);
    ASSERT_TRUE(check.calculations[0].disagreement);
    EXPECT_EQ(check.calculations[0].disagreement->fault, c.fault);
    EXPECT_EQ(check.calculations[0].disagreement->line, c.failingLine);
  }
  // Space ends the calculation: a result row follows the unfinished row.
  Fields cut = written;
  cut.pop_back();
  const TableCheck check = checkTableOfValues(test::tableText(cut));
  ASSERT_TRUE(check.calculations[0].disagreement);
  EXPECT_EQ(check.calculations[0].disagreement->fault, CheckFault::Missing);
}

TEST(ResultRowInTheTable, AnEarlierVersionsTypedFluxIsReadAndNamed) {
  // Such a file held a refused 0 typed into row 5 in the result row, and
  // no line for the unfinished row.
  Fields lines = tableAfter(rowsOneToFour().values({"0"}).text(" "));
  lines.erase(lines.begin() + 5);
  lines[5][csv::fluxColumn(1)] = "0";
  const TableCheck check = checkTableOfValues(test::tableText(lines));
  ASSERT_TRUE(check.consistent());
  const CheckedCalculation& c = check.calculations[0];
  ASSERT_EQ(c.typedInResultRow.size(), 1u);
  EXPECT_EQ(c.typedInResultRow[0].first, 1);
  EXPECT_EQ(c.typedInResultRow[0].second, "0");
  // The result's fluxes are row 4's.
  EXPECT_EQ(c.finalFlux[1], "0.848");
  const std::string out = answerOf(lines);
  EXPECT_NE(out.find("result (table row 4): Um1 = " + lines[5][csv::voltageColumn(1)] +
                     " A, Ф1 = 0.848 mWb"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("the result row's Ф/1000 1 is 0, typed after table row 4"), std::string::npos)
      << out;
}

TEST(ResultRowInTheTable, TheCriterionAsTheArithmeticGivesIt) {
  struct CriterionCase {
    Script script;
    std::string criterion;
  };
  const CriterionCase cases[] = {
      {rowsOneToFour().text(" "),
       "ended by Space, the criterion of 5 %: met, largest error 2.36 %"},
      // Row 2's errors are 26, 44 and 9 %.
      {Script{}.circuitThroughRow(2).text(" "),
       "ended by Space, the criterion of 5 %: not met, largest error 44.0 %"},
  };
  for (const CriterionCase& c : cases) {
    const std::string out = answerOf(tableAfter(c.script));
    EXPECT_NE(out.find("calculation 1: consistent, " + c.criterion + "; result (table row "),
              std::string::npos)
        << out;
  }
}

struct EndCase {
  const char* name;
  Script script;
  std::string said;
};

TEST(LastValuesInTheTable, ADivergedOrExhaustedRunIsNoResult) {
  const EndCase cases[] = {
      {"divergence", Script{}.divergesInRowEight(),
       "ended: the process diverges, the calculation did not converge, no result"},
      {"row limit", Script{}.runsOutOfRows(),
       "ended: too many iterations, the rows ran out, no result"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Fields lines = tableAfter(c.script);
    // Header, rows 1 to 8, the last values: the voltages row 8's step
    // computed with row 8's fluxes and errors and its end.
    ASSERT_EQ(lines.size(), 10u);
    const std::vector<std::string>& last = lines[9];
    EXPECT_EQ(last[csv::kRowColumn], kLastValuesRowName);
    EXPECT_EQ(last[csv::kEndColumn], lines[8][csv::kEndColumn]);
    EXPECT_NE(last[csv::voltageColumn(2)], lines[8][csv::voltageColumn(2)]);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(last[csv::fluxColumn(i)], lines[8][csv::fluxColumn(i)]);
    const std::string out = answerOf(lines);
    EXPECT_EQ(out, "calculation 1: consistent, " + c.said +
                       ", the criterion of 5 %: not met, largest error 999 %; last values (table "
                       "row 8): Um1 = " +
                       last[csv::voltageColumn(1)] +
                       " A, Ф1 = 0 mWb; Um2 = " + last[csv::voltageColumn(2)] +
                       " A, Ф2 = 1.015 mWb; Um3 = " + last[csv::voltageColumn(3)] +
                       " A, Ф3 = 0.411 mWb\n");
    EXPECT_EQ(out.find("result ("), std::string::npos);
    // A file of an earlier version ends with row 8: its own voltages.
    const Fields earlier(lines.begin(), lines.end() - 1);
    const TableCheck check = checkTableOfValues(test::tableText(earlier));
    ASSERT_TRUE(check.consistent());
    EXPECT_FALSE(check.calculations[0].stepVoltages);
    EXPECT_EQ(check.calculations[0].finalVoltage[2], lines[8][csv::voltageColumn(2)]);
  }
}

struct ForgedCase {
  const char* what;
  std::size_t line;  // of the fields; the header is 0
  std::size_t column;
  std::string text;
  CheckFault fault;
  int failingLine;  // of the file, from 1
};

TEST(LastValuesInTheTable, ALineThatDoesNotFollowFails) {
  const Fields diverged = tableAfter(Script{}.divergesInRowEight());
  const ForgedCase cases[] = {
      {"a voltage of the step", 9, csv::voltageColumn(2), "100", CheckFault::Value, 10},
      {"a flux not row 8's", 9, csv::fluxColumn(2), "1", CheckFault::Value, 10},
      {"an error", 9, csv::errorColumn(3), "50", CheckFault::Value, 10},
      {"another end", 9, csv::kEndColumn, "пробел", CheckFault::End, 10},
  };
  for (const ForgedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fields lines = diverged;
    lines[c.line][c.column] = c.text;
    const TableCheck check = checkTableOfValues(test::tableText(lines));
    ASSERT_TRUE(check.calculations[0].disagreement);
    EXPECT_EQ(check.calculations[0].disagreement->fault, c.fault);
    EXPECT_EQ(check.calculations[0].disagreement->line, c.failingLine);
  }
  struct PlaceCase {
    const char* what;
    Fields lines;
    CheckFault fault;
  };
  Fields twice = diverged;
  twice.push_back(diverged.back());
  Fields afterSpace = tableAfter(rowsOneToFour().text(" "));
  afterSpace.push_back(afterSpace.back());
  afterSpace.back()[csv::kRowColumn] = kLastValuesRowName;
  // Row 3 of a calculation still running: no end for it to follow.
  Fields running = tableAfter(Script{}.circuitThroughRow(3));
  running.push_back(running.back());
  running.back()[csv::kRowColumn] = kLastValuesRowName;
  const PlaceCase places[] = {
      {"twice", twice, CheckFault::AfterEnd},
      {"after the result row", afterSpace, CheckFault::AfterEnd},
      {"without an end", running, CheckFault::RowOrder},
  };
  for (const PlaceCase& c : places) {
    SCOPED_TRACE(c.what);
    const TableCheck check = checkTableOfValues(test::tableText(c.lines));
    ASSERT_TRUE(check.calculations[0].disagreement);
    EXPECT_EQ(check.calculations[0].disagreement->fault, c.fault);
    EXPECT_EQ(check.calculations[0].disagreement->line, static_cast<int>(c.lines.size()));
  }
}

}  // namespace
}  // namespace magcircuit
