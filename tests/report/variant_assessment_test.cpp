// SPDX-License-Identifier: MIT
// Whole calculations over the cell model by a student who reads every flux
// off an example variant's curves, held against the variant: an honest one,
// one with a misread flux, one with an input typed otherwise.
#include "report/variant_assessment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "circuit/cell_texts.h"
#include "circuit/reading_simulation.h"
#include "entry/field_fit.h"
#include "report/handed_variant.h"
#include "report/html_report.h"
#include "report/report_format.h"
#include "report/work_record.h"
#include "support/variant_typing.h"

namespace magcircuit {
namespace {

using test::calculationOf;
using test::exampleVariant;
using test::fieldText;
using test::fluxIndex;
using test::HandedOut;
using test::honestTyping;
using test::Typing;

// Columns of a UTF-8 line: every byte that does not continue a character.
std::size_t columnsOf(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

TEST(VariantAssessment, AnHonestCalculationIsRightWithEveryReadingOnTheCurve) {
  const Variant variant = exampleVariant();
  const CalculationLog calculation = calculationOf(honestTyping(variant));
  ASSERT_EQ(calculation.state, CalculationState::EndedBySpace);
  const VariantAssessment assessment = assessCalculation(variant, calculation);
  EXPECT_TRUE(assessment.inputs.empty());
  EXPECT_TRUE(assessment.offCurve.empty());
  ASSERT_TRUE(assessment.answer);
  EXPECT_TRUE(assessment.answer->right) << assessment.answer->nodeDifferencePercent;
  const std::vector<std::string> lines = assessmentStatements(variant, assessment);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Все потоки прочитаны по характеристикам верно"),
            lines.end());
  EXPECT_EQ(lines[lines.size() - 2].rfind("Ответ верен (", 0), 0u) << lines[lines.size() - 2];
  for (const std::string& line : lines) {
    EXPECT_LE(columnsOf(line), 80u) << line;
  }
}

// A flux of the last complete row misread by a share of the curve's: 5 % is
// off the curve (the tolerance is 2 %), 1 % is not.
TEST(VariantAssessment, AReadingFivePercentOffIsNamedAndOnePercentIsNot) {
  const Variant variant = exampleVariant();
  const Typing honest = honestTyping(variant);
  for (const double share : {1.05, 1.01}) {
    Typing misread = honest;
    std::string& cell = misread.table[fluxIndex(misread.lastRow, 1)];
    const float read = std::stof(cell);
    cell = fieldText(nearestFieldValue(read * share).value());
    const VariantAssessment assessment = assessCalculation(variant, calculationOf(misread));
    if (share > 1.02) {
      ASSERT_EQ(assessment.offCurve.size(), 1u) << share;
      const OffCurveReading& off = assessment.offCurve.front();
      EXPECT_EQ(off.row, misread.lastRow);
      EXPECT_EQ(off.branch, 1);
      EXPECT_NEAR(off.differencePercent, 5, 0.6);
      EXPECT_EQ(off.flux, std::stof(cell));
      const std::vector<std::string> lines = assessmentStatements(variant, assessment);
      const std::string expected = "строка " + std::to_string(off.row) + ", ветвь 1: Ф = ";
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(expected, 0) == 0; }),
                lines.end());
    } else {
      EXPECT_TRUE(assessment.offCurve.empty()) << assessment.offCurve.front().differencePercent;
    }
  }
}

TEST(VariantAssessment, AnInputTypedOtherwiseIsNamedWithTheVariantsValue) {
  const Variant variant = exampleVariant();
  Typing typing = honestTyping(variant);
  typing.inputs[2] = "510";  // IW of branch 2: the variant's is 500
  const VariantAssessment assessment = assessCalculation(variant, calculationOf(typing));
  ASSERT_EQ(assessment.inputs.size(), 1u);
  EXPECT_EQ(assessment.inputs.front().branch, 2);
  EXPECT_EQ(assessment.inputs.front().typed, 510);
  EXPECT_EQ(assessment.inputs.front().expected, 500);
  const std::vector<std::string> lines = assessmentStatements(variant, assessment);
  EXPECT_EQ(lines[1], "ветвь 2: IW = 510 А, по варианту 500 А");
}

// A later row's Um shows as a whole number from 10 A on: a flux read at the
// Um the cell shows is on the curve, though the curve's flux at the value
// behind the cell differs by more than the tolerance on a steep part.
TEST(VariantAssessment, AReadingAtTheUmTheCellShowsIsOnTheCurve) {
  const std::string branch =
      "[[branch]]\niw = 100\nrm0 = 100000\n"
      "curve = [[0, 0], [20, 0.2], [40, 0.25]]\n";
  const Variant variant =
      std::get<Variant>(readVariant("id = \"steep\"\ntitle = \"x\"\n" + branch + branch + branch));
  constexpr float kBehind = 10.49f;
  ASSERT_EQ(shownVoltageValue(kBehind), 10);
  const BranchCircuit& steel = variant.branches[0];
  ASSERT_GT(std::fabs(steel.steel.flux(kBehind) - steel.steel.flux(10)),
            0.02 * steel.steel.flux(10) + 0.001);
  CalculationLog calculation;
  for (int n = 1; n <= 2; ++n) {
    TableRowValues row;
    row.number = n;
    const float voltage = n == 1 ? 5 : kBehind;
    for (std::size_t i = 1; i <= 3; ++i) {
      row.branches[i].voltage = voltage;
      row.branches[i].flux = nearestFieldValue(steel.steel.flux(n == 1 ? 5.0 : 10.0)).value();
    }
    calculation.rows.push_back(row);
  }
  calculation.mmf = {0, 100, 100, 100};
  calculation.gap = {0, 1, 1, 1};
  const VariantAssessment assessment = assessCalculation(variant, calculation);
  EXPECT_TRUE(assessment.inputs.empty());
  EXPECT_TRUE(assessment.offCurve.empty()) << assessment.offCurve.front().differencePercent;
}

// The answer: a final flux moved by more than 5 % of the largest true one
// makes it wrong, and a calculation that did not end by Space has none.
TEST(VariantAssessment, TheAnswerIsRightOnlyWithinFivePercent) {
  const Variant variant = exampleVariant();
  CalculationLog calculation = calculationOf(honestTyping(variant));
  const VariantAssessment honest = assessCalculation(variant, calculation);
  double largest = 0;
  for (double flux : honest.truth.flux) largest = std::max(largest, std::fabs(flux));
  // Away from the true flux, past the bound whatever the honest difference.
  float& flux = calculation.rows.back().branches[3].flux;
  const double away = flux >= honest.truth.flux[2] ? 1 : -1;
  flux = static_cast<float>(honest.truth.flux[2] + away * 0.06 * largest);
  const VariantAssessment moved = assessCalculation(variant, calculation);
  ASSERT_TRUE(moved.answer);
  EXPECT_FALSE(moved.answer->right);
  const std::vector<std::string> lines = assessmentStatements(variant, moved);
  EXPECT_EQ(lines[lines.size() - 2].rfind("Ответ не верен (", 0), 0u);
  calculation.state = CalculationState::RowLimit;
  EXPECT_FALSE(assessCalculation(variant, calculation).answer);
}

RunLog logOf(const CalculationLog& calculation) {
  RunLog log;
  log.calculations = {calculation};
  log.onScreen = true;
  return log;
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The run's variant speaks in every file the work leaves: the record and the
// text report carry its statements, the HTML a section of them, and the
// table of values its id in the block under the table. A run without one
// says nothing of variants.
TEST(VariantAssessment, TheRunsVariantIsInTheRecordAndEveryReportFile) {
  const Variant variant = exampleVariant();
  Typing typing = honestTyping(variant);
  std::string& cell = typing.table[fluxIndex(typing.lastRow, 2)];
  cell = fieldText(nearestFieldValue(std::stof(cell) * 1.05).value());
  const RunLog log = logOf(calculationOf(typing));
  const std::string heading = "По варианту " + variant.id + ": " + variant.title;
  const std::string misread = "строка " + std::to_string(typing.lastRow) + ", ветвь 2: Ф = ";
  {
    const HandedOut handed(variant);
    const std::vector<std::string> lines =
        assessmentStatements(variant, assessCalculation(variant, log.calculations.front()));
    std::string statements;
    for (const std::string& line : lines) statements += line + "\n";
    const std::string record = endRecord(log);
    EXPECT_TRUE(holds(record, "\n\n" + statements + "\n")) << record;
    EXPECT_TRUE(holds(record, misread)) << record;
    const std::string report = reportText(log);
    EXPECT_TRUE(holds(report, "Вариант: " + variant.id + "\n")) << report;
    EXPECT_TRUE(holds(report, statements)) << report;
    EXPECT_TRUE(holds(csvText(log), "\r\nвариант," + variant.id + "\r\n"));
    const std::string html = htmlText(log);
    EXPECT_TRUE(holds(html, "<h3>" + heading + "</h3><ul class=\"variant\"><li>")) << html;
    EXPECT_TRUE(holds(html, "<li>" + lines.back() + "</li></ul>")) << html;
    EXPECT_TRUE(holds(html, misread));
  }
  for (const std::string& text : {endRecord(log), reportText(log), csvText(log), htmlText(log)}) {
    EXPECT_FALSE(holds(text, "вариант")) << text;
    EXPECT_FALSE(holds(text, "Вариант")) << text;
  }
}

}  // namespace
}  // namespace magcircuit

namespace magcircuit {
namespace {

// A reading as far off as the field allows still states on one line.
TEST(VariantAssessment, AReadingFarOffKeepsItsLineWithinEightyColumns) {
  const Variant variant = exampleVariant();
  VariantAssessment assessment;
  assessment.offCurve.push_back({8, 3, -99999, -0.125f, -0.00281, 5247});
  assessment.offCurve.push_back({8, 3, -1234, -9999, -0.00281, -1e6});
  const std::vector<std::string> lines = assessmentStatements(variant, assessment);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "строка 8, ветвь 3: Ф = -0.125, по кривой -0.00281 мВб при Um = -99999 А "
                      "(>999 %)"),
            lines.end());
  for (const std::string& line : lines) EXPECT_LE(columnsOf(line), 80u) << line;
}

}  // namespace
}  // namespace magcircuit
