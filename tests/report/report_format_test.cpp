// SPDX-License-Identifier: MIT
// The two report files' contents, made from the run log of whole runs over
// the cell model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "app/work_end.h"
#include "circuit/cell_texts.h"
#include "report/report_format.h"
#include "report/work_record.h"
#include "screen/cp866.h"
#include "support/program_script.h"
#include "support/screen_text.h"
#include "texts/credits.h"

namespace magcircuit {
namespace {

using test::ProgramRun;
using test::Script;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// CSV lines without their CR LF; fails the test on a line not ended so.
std::vector<std::string> csvLines(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(csv.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

float readBack(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}

// The run starts at 09:00:00 UTC and every calculation a minute later.
struct LoggedRun : ProgramRun {
  explicit LoggedRun(const Script& script) : ProgramRun(script) {
    test::useUtc();
    p.log.clock = [this] { return WallClock::from_time_t(1797930000 + 60 * minutes++); };
  }
  int minutes = 0;
};

// Columns of a CSV line.
enum Column { kCalc, kState, kRow, kIw1, kGap1, kUm1 = 9, kFlux1, kError1 = 15, kEnd = 18 };

TEST(CsvText, OneLinePerTableRowOfEveryCalculation) {
  LoggedRun run{Script{}
                    .circuitThroughRow(2)
                    .repeat()
                    .values({"1", "1", "1", "1"})
                    .repeat()
                    .circuitThroughRow(3)
                    .text(" ")};
  run.toTheEnd();
  const std::vector<std::string> lines = csvLines(csvText(run.p.log));
  // The header, the rows, the block of the version and the date.
  ASSERT_EQ(lines.size(), 1u + 2 + 3 + 1 + 2) << csvText(run.p.log);
  EXPECT_EQ(lines[0],
            "расчет,состояние,строка,IW1,Rm0/100000 1,IW2,Rm0/100000 2,IW3,Rm0/100000 3,"
            "Um1,Ф/1000 1,Um2,Ф/1000 2,Um3,Ф/1000 3,% 1,% 2,% 3,окончание");
  // The input typed as "1" four times was never complete: no calculation.
  EXPECT_EQ(lines[1], "1,брошен (повторен ввод),1,800,3,500,2,0,4,200,1.371,50,0.6,-150,-1.2,,,,");
  std::vector<std::vector<std::string>> fields;
  for (const std::string& line : lines) fields.push_back(split(line, ','));
  EXPECT_EQ(lines[7], "версия," + std::string(kVersion));
  EXPECT_EQ(lines[8], "дата,2026-12-22");
  for (std::size_t k = 1; k < fields.size() - 2; ++k) {
    ASSERT_EQ(fields[k].size(), 19u) << lines[k];
    EXPECT_EQ(fields[k][kCalc], k <= 2 ? "1" : "2");
    EXPECT_EQ(fields[k][kState], k <= 2 ? "брошен (повторен ввод)" : "окончен");
  }
  EXPECT_EQ(fields[2][kRow], "2");
  // Calculation 2: rows 1 to 3 and its result row, which carries the end
  // and is named apart from row 3, whose number it shows on the screen.
  EXPECT_EQ(fields[3][kRow], "1");
  EXPECT_EQ(fields[5][kRow], "3");
  EXPECT_EQ(fields[6][kRow], "итог");
  EXPECT_EQ(fields[5][kEnd], "");
  EXPECT_EQ(fields[6][kEnd], "пробел");
  // Typed values as typed, Rm0 in its unit of 100 000.
  EXPECT_EQ(fields[4][kFlux1], "1.015");
  EXPECT_EQ(fields[6][kGap1], "3");
}

// The computed values of the CSV, shown in the table's formats, are the
// cells the screen showed.
TEST(CsvText, ValuesGiveTheCellsOfTheScreen) {
  LoggedRun run{Script{}.circuitThroughRow(4).text(" ")};
  run.untilWaiting();  // at the final prompt
  const Screen screen = run.p.con.screen();
  closeRunLog(run.p, CalculationState::Interrupted);
  const std::vector<std::string> lines = csvLines(csvText(run.p.log));
  ASSERT_EQ(lines.size(), 1u + 4 + 1 + 2);
  for (int n = 2; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::vector<std::string> f = split(lines[static_cast<std::size_t>(n)], ',');
    const int row = 2 * n + 7;
    for (int i = 1; i <= 3; ++i) {
      const float um = readBack(f[static_cast<std::size_t>(kUm1 + 2 * (i - 1))]);
      const float error = readBack(f[static_cast<std::size_t>(kError1 + i - 1)]);
      EXPECT_EQ(shownVoltageText(um), test::rowText(screen, row, 17 * i - 7, 17 * i - 2));
      const std::string errorCell = errorText(error);
      EXPECT_EQ(errorCell, test::rowText(screen, row, 6 * i + 54,
                                         6 * i + 53 + static_cast<int>(errorCell.size())));
    }
  }
  // The result row, highlighted in row 4.
  const std::vector<std::string> result = split(lines[5], ',');
  for (int i = 1; i <= 3; ++i) {
    const float um = readBack(result[static_cast<std::size_t>(kUm1 + 2 * (i - 1))]);
    const float flux = readBack(result[static_cast<std::size_t>(kFlux1 + 2 * (i - 1))]);
    EXPECT_EQ(resultVoltageText(um), test::rowText(screen, 15, 17 * i - 7, 17 * i - 2));
    EXPECT_EQ(resultFluxText(flux / 1000), test::rowText(screen, 15, 17 * i + 1, 17 * i + 5));
  }
}

TEST(ReportText, EachCalculationUnderItsHeading) {
  LoggedRun run{Script{}
                    .circuitThroughRow(2)
                    .repeat()
                    .circuitThroughRow(3)
                    .text(" ")
                    .repeat()
                    .circuitThroughRow(1)
                    .text("1")};
  run.toTheEnd();
  const RunLog& log = run.p.log;
  ASSERT_EQ(log.calculations.size(), 3u);
  // The block of whose work it is first: no student was named.
  const std::string expected =
      "Версия magcircuit: " + std::string(kVersion) + "\nДата: 2026-12-22\n\n" +
      "Расчет 1, 2026-12-22 09:00:00, брошен (повторен ввод)\n\n" +
      calculationRecord(log.calculations[0]) + "\nРасчет 2, 2026-12-22 09:01:00, окончен\n\n" +
      calculationRecord(log.calculations[1]) +
      "\nРасчет 3, 2026-12-22 09:02:00, не окончен (программа завершена)\n\n" +
      calculationRecord(log.calculations[2]);
  EXPECT_EQ(reportText(log), expected);
  // The abandoned calculation keeps the rows it had, and its table as the
  // restart found it: rows 1 and 2, and row 3 begun with its voltages.
  EXPECT_EQ(log.calculations[0].rows.size(), 2u);
  EXPECT_EQ(log.calculations[0].tableLines.size(), 5u + 5 + 1);
  EXPECT_EQ(log.calculations[1].endLine,
            cp("                   Р А С Ч Е Т   О К О Н Ч Е Н   ! ! !"));
}

}  // namespace
}  // namespace magcircuit
