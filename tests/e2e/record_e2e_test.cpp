// SPDX-License-Identifier: MIT
// The student's work kept: the record the program leaves on the normal
// screen when it ends, and the report files (--report, --csv), for whole
// sessions typed in a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/cell_texts.h"
#include "e2e/harness/scratch_folder.h"
#include "e2e/html_report_reading.h"
#include "e2e/program_screens.h"
#include "report/shown_name.h"
#include "support/case_names.h"
#include "support/table_dialect.h"
#include "texts/credits.h"

namespace magcircuit::e2e {
namespace {

using test::PrintTo;

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;
using Values = std::vector<std::string>;

constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

// A screen row as the record gives it: the entry's marker blanked, trailing
// blanks cut.
std::string shownLine(const TermScreen& screen, int row) {
  std::string text = screen.rowText(row);
  for (std::size_t at = text.find(kEntryMarker); at != std::string::npos;
       at = text.find(kEntryMarker, at)) {
    text.replace(at, kEntryMarker.size(), " ");
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

Lines shownLines(const TermScreen& screen, int first, int last) {
  Lines lines;
  for (int row = first; row <= last; ++row) lines.push_back(shownLine(screen, row));
  return lines;
}

// The iteration table as shown: its head, the rows up to table row `last`,
// its bottom border.
Lines shownTable(const TermScreen& screen, int last) {
  Lines lines = shownLines(screen, 4, tableScreenRow(last));
  lines.push_back(shownLine(screen, 24));
  return lines;
}

Lines textLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// What the program printed after it gave the main screen back, read on a
// terminal tall enough to hold it all.
Lines printedAfterTheScreen(const PtyProgram& program) {
  const std::string& raw = program.rawOutput();
  const std::size_t left = raw.rfind(kLeaveAlternateScreen);
  if (left == std::string::npos) return {};
  TermScreen tall(80, 60);
  tall.feed(std::string_view(raw).substr(left + kLeaveAlternateScreen.size()));
  Lines lines;
  for (int row = 1; row <= tall.rows(); ++row) lines.push_back(tall.rowText(row));
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> fields(const std::string& csvLine) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(csvLine);
  while (std::getline(in, field, ',')) out.push_back(field);
  if (!csvLine.empty() && csvLine.back() == ',') out.emplace_back();
  return out;
}

float number(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}

// The table of values' lines without the block under the table that
// names the version and the date (no student is named here).
Lines tableLines(const fs::path& csv) {
  Lines lines = textLines(fileText(csv));
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() < 2) return lines;
  EXPECT_EQ(lines[lines.size() - 2], "версия," + std::string(kVersion));
  EXPECT_TRUE(lines.back().starts_with("дата,")) << lines.back();
  lines.resize(lines.size() - 2);
  return lines;
}

// The report's lines after its block of the version and the date.
Lines reportLines(const fs::path& report) {
  Lines lines = textLines(fileText(report));
  EXPECT_GE(lines.size(), 3u);
  if (lines.size() < 3) return lines;
  EXPECT_EQ(lines[0], "Версия magcircuit: " + std::string(kVersion));
  EXPECT_TRUE(lines[1].starts_with("Дата: ")) << lines[1];
  EXPECT_EQ(lines[2], "");
  lines.erase(lines.begin(), lines.begin() + 3);
  return lines;
}

// A folder of the test's own for the report files.
using Folder = ScratchFolder;

RunOptions withFiles(const Folder& folder) {
  return RunOptions().withArgs({"--report", (folder / "work.txt").string(), "--csv",
                                (folder / "rows.csv").string(), "--html",
                                (folder / "work.html").string()});
}

// A session typed as a student types it, keeping what the screen showed.
class Session {
 public:
  explicit Session(const RunOptions& options) : program(options) {}

  // The six inputs; the input table is kept as it stood before the last Enter.
  ::testing::AssertionResult input(const Values& values) {
    if (!program.waitForScreenText(kInputTitle)) return failure("no input phase");
    std::string typed;
    for (std::size_t k = 0; k + 1 < values.size(); ++k) typed += values[k] + "\r";
    program.send(typed + values.back());
    const std::string last = values.back() + std::string(kEntryMarker);
    if (!program.waitForText(kEntryRow, last, kDefaultTimeout) || !program.settle()) {
      return failure("the last input not echoed");
    }
    inputTable = shownLines(program.screen(), 7, 16);
    program.send(keys::Enter);
    return waitMarker(tableScreenRow(1), 10);
  }

  // Table row n: row 1 takes voltage and flux of each branch, the later rows
  // the fluxes; then waits for the next row's first flux cell or an end.
  ::testing::AssertionResult row(int n, const Values& values) {
    std::string typed;
    for (const std::string& v : values) typed += v + "\r";
    program.send(typed);
    rowsDone = n;
    const auto next = [n](const TermScreen& s) {
      if (s.cellAt(tableScreenRow(n + 1), 18).ch == kEntryMarker) return true;
      for (std::string_view end : kEndTexts) {
        if (s.rowText(25).find(end) != std::string::npos) return true;
      }
      return false;
    };
    if (!program.waitUntil(next) || !program.settle()) return failure("row not taken");
    return ::testing::AssertionSuccess();
  }

  // Types into the cell that waits in table row n, as far as the text goes.
  ::testing::AssertionResult typePart(int n, const std::string& text) {
    program.send(text);
    const std::string echoed = text + std::string(kEntryMarker);
    if (!program.waitForText(tableScreenRow(n), echoed) || !program.settle()) {
      return failure("no echo");
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult waitMarker(int row, int col) {
    const bool marked = program.waitUntil(
        [row, col](const TermScreen& s) { return s.cellAt(row, col).ch == kEntryMarker; });
    if (!marked || !program.settle()) return failure("no marker at the next cell");
    return ::testing::AssertionSuccess();
  }

  // The record the screen shows now: input table, blank, iteration table
  // up to table row `last`, and the status line's end message when `ended`.
  Lines recordShown(int last, bool ended) const {
    Lines lines = inputTable;
    lines.emplace_back();
    const Lines table = shownTable(program.screen(), last);
    lines.insert(lines.end(), table.begin(), table.end());
    if (ended) lines.push_back(shownLine(program.screen(), 25));
    return lines;
  }

  PtyProgram program;
  Lines inputTable;
  int rowsDone = 0;

 private:
  ::testing::AssertionResult failure(const char* what) const {
    return ::testing::AssertionFailure() << what << ":\n" << program.dump();
  }
};

// A finished calculation's record: the table row the result comes from
// marked (line `marked` of the work), then after a blank the statements.
Lines withResult(Lines work, std::size_t marked, const Lines& statements) {
  work[marked] += " ◄";
  work.emplace_back();
  work.insert(work.end(), statements.begin(), statements.end());
  return work;
}

Lines withCredit(Lines work) {
  work.emplace_back();
  work.emplace_back(kCreditLine);
  return work;
}

// ---------------------------------------------------------------------------
// The circuits

const Values kConvergingInput = {"800", "3", "500", "2", "0", "4"};
const std::vector<Values> kConvergingRows = {
    {"200", "1.371", "50", ".600", "-150", "-1.20"},
    {"1.015", ".164", "-1.01"},
    {".887", ".113", "-.966"},
};
// Branch 1 stays at 0 (its error >99 every row) and the others settle.
const Values kLongInput = {"100", "2", "800", "3", "500", "2"};
const std::vector<Values> kRowLimitRows = {
    {"0", "1", "200", "1.371", "-150", "-1.20"},
    {"0", "1.159", ".591"},
    {"0", "1.067", ".454"},
    {"0", "1.031", ".422"},
    {"0", "1.021", ".411"},
    {"0", "1.015", ".422"},
    {"0", "1.015", ".411"},
    {"0", "1.015", ".411"},
};
// Every branch's new voltage is 0: nine errors that do not decrease by row 4.
const Values kDivergingInput = {"100", "1", "200", "2", "300", "3"};
const std::vector<Values> kDivergingRows = {
    {"0", "1", "0", "1", "0", "1"}, {"0", "0", "0"}, {"0", "0", "0"}, {"0", "0", "0"}};

::testing::AssertionResult typeRows(Session& s, const std::vector<Values>& rows) {
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (auto taken = s.row(static_cast<int>(k) + 1, rows[k]); !taken) return taken;
  }
  return ::testing::AssertionSuccess();
}

// The CSV's lines of table rows first..last against the screen: the fluxes
// as typed, and the computed values in the table's formats as its cells.
void expectCsvMatchesTheScreen(const Lines& csv, const std::vector<Values>& typedRows,
                               const TermScreen& screen, int first, int last) {
  for (int n = first; n <= last; ++n) {
    SCOPED_TRACE("table row " + std::to_string(n));
    const std::vector<std::string> f = fields(csv[static_cast<std::size_t>(n)]);
    ASSERT_EQ(f.size(), 19u) << csv[static_cast<std::size_t>(n)];
    EXPECT_EQ(f[2], std::to_string(n));
    const Values& typed = typedRows[static_cast<std::size_t>(n - 1)];
    for (int i = 1; i <= 3; ++i) {
      const std::string& typedFlux = typed[static_cast<std::size_t>(n == 1 ? 2 * i - 1 : i - 1)];
      EXPECT_EQ(number(f[static_cast<std::size_t>(8 + 2 * i)]), number(typedFlux));
      if (n == 1) continue;
      const float um = number(f[static_cast<std::size_t>(7 + 2 * i)]);
      EXPECT_EQ(shownVoltageText(um),
                screen.rowText(tableScreenRow(n), voltageCol(i), voltageCol(i) + 5));
      const std::string errorCell = errorText(number(f[static_cast<std::size_t>(14 + i)]));
      const int errorEnd = errorCol(i) - 1 + static_cast<int>(errorCell.size());
      EXPECT_EQ(errorCell, screen.rowText(tableScreenRow(n), errorCol(i), errorEnd));
    }
  }
}

// The report's one section after the block of the version and the date:
// its heading, a blank line, the record.
void expectReportHolds(const fs::path& report, std::string_view state, const Lines& record) {
  const Lines lines = reportLines(report);
  EXPECT_TRUE(lines[0].starts_with("Расчет 1, ")) << lines[0];
  EXPECT_NE(lines[0].find(state), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), record);
}

// --check of the table of values a session wrote, without a terminal.
PipeRun checked(const fs::path& table) {
  return runWithoutTerminal(
      RunOptions().withEnv("LC_ALL", "C.UTF-8").withArgs({"--check", table.string()}));
}

void expectTheTableConsistent(const Folder& folder) {
  const PipeRun run = checked(folder / "rows.csv");
  EXPECT_EQ(run.status, ExitStatus::exitedWith(0)) << run.out << run.err;
  EXPECT_TRUE(run.out.starts_with(shownName((folder / "rows.csv").string()) +
                                  ", no student named, calculation 1: "))
      << run.out;
  EXPECT_TRUE(run.out.ends_with("; consistent\n")) << run.out;
}

// The table of values a session wrote, handed to --check as it is, as a
// Russian spreadsheet saves it again, and with one flux, one voltage or one
// error changed: the copies fail at the line of the changed number (its
// own row for an error or a voltage, the row whose errors the flux
// feeds). `changeRow` is a table row from 2 on. Where every voltage is 0
// no flux changes anything, and none is changed.
void expectTheCheckerAgrees(const Folder& folder, int changeRow, bool fluxesCount = true) {
  const std::string csv = fileText(folder / "rows.csv");
  const auto check = [&folder](const char* name, const std::string& text) {
    const fs::path copy = folder / name;
    std::ofstream(copy, std::ios::binary) << text;
    return checked(copy);
  };
  const std::string consistent = "; consistent\n";
  for (const auto& [name, text] :
       {std::pair{"as-written.csv", csv},
        std::pair{"utf8-mark.csv", test::inRussianDialect(csv, test::SavedAs::Utf8WithMark)},
        std::pair{"cp1251.csv", test::inRussianDialect(csv, test::SavedAs::Cp1251)}}) {
    SCOPED_TRACE(name);
    const PipeRun run = check(name, text);
    EXPECT_EQ(run.status, ExitStatus::exitedWith(0)) << run.out << run.err;
    EXPECT_TRUE(run.out.ends_with(consistent)) << run.out;
    EXPECT_EQ(run.err, "");
  }
  const auto line = static_cast<std::size_t>(changeRow) + 1;
  const std::string lineText = "line " + std::to_string(line) + ", ";
  struct Change {
    const char* name;
    std::size_t column;
    const char* cell;
  };
  // Um2; its flux, which moves the node voltage and with it the first error
  // that is not 999; the error of branch 3.
  for (const Change& c : {Change{"voltage.csv", 11, "Um2"}, Change{"flux.csv", 12, "% "},
                          Change{"error.csv", 17, "% 3"}}) {
    SCOPED_TRACE(c.name);
    if (c.column == 12 && !fluxesCount) continue;
    const std::string old = test::tableFields(csv).at(line - 1).at(c.column);
    const float changed = number(old) * 1.5f + 1;
    const PipeRun run =
        check(c.name, test::withField(csv, line, c.column, std::to_string(changed)));
    EXPECT_EQ(run.status, ExitStatus::exitedWith(1)) << run.out;
    EXPECT_NE(run.out.find("; not consistent: " + lineText), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(std::string(": ") + c.cell), std::string::npos) << run.out;
  }
}

// Space in row 4: row 3's errors are 8, 4 and 3 %, which the criterion
// states; the voltages as the highlighted row shows them; row 3's fluxes:
// 0.887 + 0.113 - 0.966 = 0.034 mWb, 3.52 % of 0.966.
const Lines kResultOfRowThree = {
    "Результат по строке 3 (выделенная строка результата, отмечена ◄)",
    "Окончание: пробел; критерий 5 %: не выполнен, наибольшая погрешность 7.53 %",
    "Магнитное напряжение между узлами Uab = 471.0 А",
    "Ветвь 1: Um1 = 81.53 А, Ф1 = 0.887 мВб",
    "Ветвь 2: Um2 = 7.179 А, Ф2 = 0.113 мВб",
    "Ветвь 3: Um3 = -97.46 А, Ф3 = -0.966 мВб",
    "Невязка узлового уравнения, строка 3: Ф1 + Ф2 + Ф3 = 0.0340 мВб",
    "Невязка в процентах от наибольшего |Ф|: 3.52 %",
};

// The statements of the HTML report, in its result list.
Lines htmlStatements(const std::string& html) {
  const std::string list = between(html, "<ul class=\"result\">", "</ul>");
  Lines lines;
  for (std::size_t at = list.find("<li>"); at != std::string::npos;
       at = list.find("<li>", at + 1)) {
    lines.push_back(unescaped(between(list, "<li>", "</li>", at)));
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Sessions to their end

TEST(Record, SpaceEndsTheCalculationAndEnterTheProgram) {
  Folder folder;
  Session s(withFiles(folder));
  ASSERT_TRUE(s.input(kConvergingInput));
  ASSERT_TRUE(typeRows(s, kConvergingRows));
  // Space in the first flux cell of row 4: row 3 is the result row.
  s.program.send(keys::Space);
  ASSERT_TRUE(s.program.waitForText(25, kCalculationEndedText)) << s.program.dump();
  ASSERT_TRUE(s.program.settle());
  const Lines work = withResult(s.recordShown(3, true), 16 + 2 * 2, kResultOfRowThree);
  const TermScreen& atPrompt = s.program.screen();
  const TableCells shownRows = screenTableRows(atPrompt, 3);
  const Lines csvBeforeEnd = tableLines(folder / "rows.csv");
  expectCsvMatchesTheScreen(csvBeforeEnd, kConvergingRows, atPrompt, 1, 2);

  s.program.send(keys::Enter);
  ASSERT_TRUE(endedThroughExitScreen(s.program));
  EXPECT_EQ(printedAfterTheScreen(s.program), withCredit(work));
  expectReportHolds(folder / "work.txt", "окончен", work);
  const Lines csv = tableLines(folder / "rows.csv");
  ASSERT_EQ(csv.size(), 1u + 3 + 1);
  EXPECT_EQ(fields(csv[3]).back(), "");
  EXPECT_EQ(fields(csv[4]).back(), "пробел");
  EXPECT_EQ(fields(csv[4])[2], "итог");
  expectHtmlShowsTheTable(fileText(folder / "work.html"), shownRows);
  expectTheCheckerAgrees(folder, 3);
}

// A flux refused in row 4 (0: the alert and the beep), then Space. The
// highlighted row shows the refused value, as the screen does; the record,
// the report, the table of values, the HTML and --check give row 3's own
// fluxes as the result and list the refused one apart.
TEST(Record, SpaceAfterARefusedFluxGivesTheLastRowsOwnFluxes) {
  Folder folder;
  Session s(withFiles(folder));
  ASSERT_TRUE(s.input(kConvergingInput));
  ASSERT_TRUE(typeRows(s, kConvergingRows));
  s.program.send("0\r");
  ASSERT_TRUE(s.program.waitForText(25, "Ф НЕ = 0")) << s.program.dump();
  ASSERT_TRUE(s.waitMarker(tableScreenRow(4), fluxCol(1)));
  s.program.send(keys::Space);
  ASSERT_TRUE(s.program.waitForText(25, kCalculationEndedText)) << s.program.dump();
  ASSERT_TRUE(s.program.settle());
  EXPECT_EQ(s.program.screen().rowText(tableScreenRow(3), fluxCol(1), fluxCol(1) + 4), " 0.00");
  Lines statements = kResultOfRowThree;
  statements.insert(statements.end(), {"Введено в незаконченной строке 4 (в результат не входит):",
                                       "  Ф1 = 0 мВб (отвергнуто: поток 0)"});
  const Lines work = withResult(s.recordShown(3, true), 16 + 2 * 2, statements);

  s.program.send(keys::Enter);
  ASSERT_TRUE(endedThroughExitScreen(s.program));
  EXPECT_EQ(printedAfterTheScreen(s.program), withCredit(work));
  expectReportHolds(folder / "work.txt", "окончен", work);
  // Rows 1 to 3, row 4 as far as it was typed with the refused flux
  // marked, the result row.
  const Lines csv = tableLines(folder / "rows.csv");
  ASSERT_EQ(csv.size(), 1u + 3 + 1 + 1);
  const std::vector<std::string> typed = fields(csv[4]);
  EXPECT_EQ(Values({typed[2], typed[10], typed[12], typed[15], typed[16]}),
            Values({"4 (не окончена)", "0", "", "отвергнуто", ""}));
  const std::vector<std::string> result = fields(csv[5]);
  EXPECT_EQ(result[2], "итог");
  EXPECT_EQ(Values({result[10], result[12], result[14]}), Values({"0.887", "0.113", "-0.966"}));
  EXPECT_EQ(htmlStatements(fileText(folder / "work.html")), statements);
  const PipeRun check = checked(folder / "rows.csv");
  EXPECT_EQ(check.status, ExitStatus::exitedWith(0)) << check.out << check.err;
  EXPECT_EQ(check.out, shownName((folder / "rows.csv").string()) +
                           ", no student named, calculation 1: IW, Rm0/100000: 800, 3; 500, 2; "
                           "0, 4; ended by Space, the criterion of 5 %: not met, largest error "
                           "7.53 %; Uab = 471.01334 A; Um = 81.53038, 7.178897, -97.456184 A; "
                           "fluxes (table row 3): 0.887, 0.113, -0.966 "
                           "mWb; residual 0.0340 mWb (3.52 %); consistent\n");
}

// Space in row 3, where row 2's errors are 26, 44 and 9 %: the end is
// stated with the criterion not met, in every file and in --check's line,
// in Russian under a Russian locale.
TEST(Record, ASpaceEndWithALargeErrorSaysTheCriterionIsNotMet) {
  Folder folder;
  Session s(withFiles(folder));
  ASSERT_TRUE(s.input(kConvergingInput));
  ASSERT_TRUE(typeRows(s, {kConvergingRows[0], kConvergingRows[1]}));
  s.program.send(keys::Space);
  ASSERT_TRUE(s.program.waitForText(25, kCalculationEndedText)) << s.program.dump();
  s.program.send(keys::Enter);
  ASSERT_TRUE(endedThroughExitScreen(s.program));
  const std::string said = "критерий 5 %: не выполнен, наибольшая погрешность 44.0 %";
  const Lines printed = printedAfterTheScreen(s.program);
  EXPECT_NE(std::find(printed.begin(), printed.end(), "Окончание: пробел; " + said), printed.end());
  EXPECT_NE(fileText(folder / "work.txt").find("Окончание: пробел; " + said), std::string::npos);
  EXPECT_NE(fileText(folder / "work.html").find("<li>Окончание: пробел; " + said + "</li>"),
            std::string::npos);
  const PipeRun check =
      runWithoutTerminal(RunOptions()
                             .withEnv("LOCPATH", MAGCIRCUIT_TEST_LOCPATH)
                             .withEnv("LC_ALL", "ru_RU.UTF-8")
                             .withArgs({"--check", (folder / "rows.csv").string()}));
  EXPECT_NE(check.out.find("окончен пробелом, " + said + "; Uab = 469.77618 А; Um = "),
            std::string::npos)
      << check.out << check.err;
  EXPECT_NE(check.out.find(" А; потоки (строка таблицы 2): 1.015, 0.164, -1.01 мВб; "),
            std::string::npos)
      << check.out;
}

struct EndCase {
  const char* name;
  Values input;
  std::vector<Values> rows;
  std::string_view endText;
  std::string_view csvEnd;
  Lines result;      // the record's statements of the result
  bool fluxesCount;  // false where every voltage is 0
};

// No result: the last values. Every voltage is 0, the fluxes of row 4 too:
// no percentage of a largest flux. The node voltage is sum(IW / Rm0) /
// sum(1 / Rm0); a new voltage of 0 makes the error 999.
const Lines kDivergedResult = {
    "Расчет не сошелся: процесс расходится (погрешности 9 раз не уменьшились)",
    "Результата нет. Последние значения, строка 4 (отмечена ◄):",
    "Строка 4: критерий 5 %: не выполнен, наибольшая погрешность 999 %",
    "Ветвь 1: Um1 = 0.000 А, Ф1 = 0 мВб",
    "Ветвь 2: Um2 = 0.000 А, Ф2 = 0 мВб",
    "Ветвь 3: Um3 = 0.000 А, Ф3 = 0 мВб",
    "Напряжения, вычисленные по строке 4 (от них отсчитаны ее погрешности):",
    "  Uab = 163.6 А, Um1 = 0.000 А, Um2 = 0.000 А, Um3 = 0.000 А",
    "Невязка узлового уравнения, строка 4: Ф1 + Ф2 + Ф3 = 0 мВб",
};
// Row 8's own voltages as its cells show them, the ones its step computed
// as a result row would; 0 + 1.015 + 0.411 mWb, of the largest, 1.015.
const Lines kRowLimitResult = {
    "Строки кончились: заполнена последняя строка таблицы (слишком много итераций)",
    "Результата нет. Последние значения, строка 8 (отмечена ◄):",
    "Строка 8: критерий 5 %: не выполнен, наибольшая погрешность 999 %",
    "Ветвь 1: Um1 = 0.000 А, Ф1 = 0 мВб",
    "Ветвь 2: Um2 = 110 А, Ф2 = 1.015 мВб",
    "Ветвь 3: Um3 = 31 А, Ф3 = 0.411 мВб",
    "Напряжения, вычисленные по строке 8 (от них отсчитаны ее погрешности):",
    "  Uab = 385.6 А, Um1 = 0.000 А, Um2 = 110.1 А, Um3 = 31.66 А",
    "Невязка узлового уравнения, строка 8: Ф1 + Ф2 + Ф3 = 1.43 мВб",
    "Невязка в процентах от наибольшего |Ф|: 140 %",
};

class RecordAfterAnEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(RecordAfterAnEnd, HoldsEveryRowAndTheAlert) {
  const EndCase& c = GetParam();
  Folder folder;
  Session s(withFiles(folder));
  ASSERT_TRUE(s.input(c.input));
  ASSERT_TRUE(typeRows(s, c.rows));
  ASSERT_TRUE(s.program.waitForText(25, c.endText)) << s.program.dump();
  const int last = static_cast<int>(c.rows.size());
  const Lines work = withResult(s.recordShown(last, true), 14 + 2 * last, c.result);
  const Lines csv = tableLines(folder / "rows.csv");
  // Every row, then the last values: no result row.
  ASSERT_EQ(csv.size(), 1u + c.rows.size() + 1);
  expectCsvMatchesTheScreen(csv, c.rows, s.program.screen(), 1, last);
  EXPECT_EQ(fields(csv.back())[2], "последние");
  EXPECT_EQ(fields(csv.back()).back(), c.csvEnd);
  // The voltages row `last`'s step computed, as the statements give them.
  for (int i = 1; i <= 3; ++i) {
    const std::string shown = trimmed(resultVoltageText(number(fields(csv.back())[7 + 2 * i])));
    EXPECT_NE(c.result[7].find("Um" + std::to_string(i) + " = " + shown + " А"), std::string::npos)
        << shown;
  }
  const TableCells shownRows = screenTableRows(s.program.screen(), last);

  s.program.send(keys::Enter);
  ASSERT_TRUE(endedThroughExitScreen(s.program));
  EXPECT_EQ(printedAfterTheScreen(s.program), withCredit(work));
  expectReportHolds(folder / "work.txt", "окончен", work);
  expectTheCheckerAgrees(folder, last, c.fluxesCount);
  const std::string html = fileText(folder / "work.html");
  expectHtmlShowsTheTable(html, shownRows);
  EXPECT_EQ(htmlStatements(html), c.result);
  EXPECT_NE(html.find("<h3>Последние значения (результата нет)</h3>"), std::string::npos);
  EXPECT_EQ(html.find("<h3>Результат</h3>"), std::string::npos);
  EXPECT_EQ(html.find("итог"), std::string::npos);
  const PipeRun check = checked(folder / "rows.csv");
  EXPECT_NE(check.out.find(", no result, "), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("; fluxes (table row " + std::to_string(last) + "): "),
            std::string::npos)
      << check.out;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RecordAfterAnEnd,
    ::testing::Values(EndCase{"Divergence", kDivergingInput, kDivergingRows, kDivergedText,
                              "процесс расходится", kDivergedResult, false},
                      EndCase{"RowLimit", kLongInput, kRowLimitRows, kTooManyIterationsText,
                              "слишком много итераций", kRowLimitResult, true}),
    test::CaseName());

// Rows 1 to 3 done, ".8" typed into the first flux cell of row 4.
::testing::AssertionResult inRowFour(Session& s) {
  if (auto in = s.input(kConvergingInput); !in) return in;
  if (auto rows = typeRows(s, kConvergingRows); !rows) return rows;
  return s.typePart(4, ".8");
}

TEST(Record, FinishInTheMiddleOfARowKeepsWhatWasTyped) {
  Folder folder;
  Session s(withFiles(folder));
  ASSERT_TRUE(inRowFour(s));
  const Lines work = s.recordShown(4, false);
  ASSERT_TRUE(finishChosen(s.program));
  EXPECT_EQ(printedAfterTheScreen(s.program), withCredit(work));
  EXPECT_NE(work[16 + 2 * 3].find("│ .8"), std::string::npos) << work[16 + 2 * 3];
  expectReportHolds(folder / "work.txt", "не окончен", work);
  // The row being typed is not in the table of values.
  EXPECT_EQ(tableLines(folder / "rows.csv").size(), 1u + 3);
  expectTheTableConsistent(folder);
}

TEST(Record, CtrlCLeavesTheRecordAndEndsByTheSignal) {
  Folder folder;
  Session s(withFiles(folder));
  ASSERT_TRUE(inRowFour(s));
  // The help window over the table is no part of the work.
  const Lines work = s.recordShown(4, false);
  ASSERT_TRUE(opens(s.program, keys::F1, "ПРОБЕЛ"));
  s.program.send(keys::CtrlC);
  EXPECT_EQ(s.program.waitExit(), ExitStatus::killedBy(SIGINT));
  EXPECT_EQ(s.program.terminalRestoreFault(), "");
  EXPECT_EQ(printedAfterTheScreen(s.program), withCredit(work));
  expectReportHolds(folder / "work.txt", "не окончен", work);
  expectTheTableConsistent(folder);
}

// Standard output to a file: the screen is drawn on the controlling
// terminal and the record goes to the file.
TEST(Record, OutputToAFileKeepsTheRecordWhileTheTerminalShowsTheScreen) {
  Folder folder;
  const std::string out = (folder / "out.txt").string();
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "exec \"$0\" > \"$1\"", MAGCIRCUIT_BINARY, out};
  Session s(options);
  ASSERT_TRUE(s.input(kConvergingInput));
  ASSERT_TRUE(typeRows(s, {kConvergingRows[0], kConvergingRows[1]}));
  const Lines work = s.recordShown(3, false);
  ASSERT_TRUE(menuOpen(s.program));
  s.program.send(keys::Enter);
  EXPECT_EQ(s.program.waitExit(), ExitStatus::exitedWith(0));
  EXPECT_EQ(s.program.terminalRestoreFault(), "");
  EXPECT_EQ(textLines(fileText(out)), withCredit(work));
  EXPECT_EQ(printedAfterTheScreen(s.program), Lines{}) << "printed on the terminal too";
}

// A record that cannot be written where standard output goes is not lost
// silently.
TEST(Record, ARecordThatCannotBeWrittenIsToldWithStatusFour) {
  RunOptions options = RunOptions().withStderrCaptured();
  options.program = "/bin/sh";
  options.args = {"-c", "exec \"$0\" > /dev/full", MAGCIRCUIT_BINARY};
  Session s(options);
  ASSERT_TRUE(s.input(kConvergingInput));
  ASSERT_TRUE(menuOpen(s.program));
  s.program.send(keys::Enter);
  EXPECT_EQ(s.program.waitExit(), ExitStatus::exitedWith(4));
  EXPECT_EQ(s.program.terminalRestoreFault(), "");
  EXPECT_EQ(s.program.stderrText(),
            "magcircuit: cannot write the record: No space left on device\n");
}

// A terminal without UTF-8 gets the record in its own character set, as it
// got the screen: plain stand-ins for the frames and the Russian letters.
TEST(Record, ComesInTheTerminalsCharacterSet) {
  Session s(RunOptions().withTerm("vt220").withEnv("LANG", "C").withEnv("LC_ALL", "C"));
  ASSERT_TRUE(s.program.waitForText(1, "F10-VYHOD")) << s.program.dump();
  s.program.send(valuesEntered({"800", "3", "500", "2", "0", "4", "200"}));
  ASSERT_TRUE(s.program.waitForText(tableScreenRow(1), "200")) << s.program.dump();
  ASSERT_TRUE(s.program.settle());
  const Lines table = shownTable(s.program.screen(), 1);
  ASSERT_TRUE(opens(s.program, keys::F10, "Zakoncit'"));
  s.program.send(keys::Enter);
  EXPECT_EQ(s.program.waitExit(), ExitStatus::exitedWith(0));
  const Lines printed = printedAfterTheScreen(s.program);
  ASSERT_EQ(printed.size(), 10u + 1 + 5 + 1 + 1 + 1 + 1);
  // The iteration table as the screen showed it, in the same stand-ins (the
  // marker's stand-in in the flux cell aside).
  EXPECT_EQ(Lines(printed.begin() + 11, printed.begin() + 16),
            Lines(table.begin(), table.begin() + 5));
  EXPECT_EQ(printed[16].substr(0, 16), table[5].substr(0, 16));
  EXPECT_EQ(printed[17], table[6]);
  EXPECT_NE(printed.back().find("Razrabotciki magcircuit"), std::string::npos) << printed.back();
  const std::string& raw = s.program.rawOutput();
  for (char c : raw.substr(raw.rfind(kLeaveAlternateScreen))) {
    ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << "a byte outside ASCII was printed";
  }
}

TEST(Record, NothingButTheCreditLineBeforeTheInputIsComplete) {
  PtyProgram program;
  ASSERT_TRUE(typedIntoEntry(program, "800"));
  ASSERT_TRUE(finishChosen(program));
  EXPECT_EQ(printedAfterTheScreen(program), Lines{std::string(kCreditLine)});
}

// ---------------------------------------------------------------------------
// The files when the program cannot end by itself

struct LostEnd {
  const char* name;
  int signal;
  std::string_view state;  // of the calculation, in the files
};

class FilesAfterALostEnd : public ::testing::TestWithParam<LostEnd> {};

// A hangup ends the program with its files written; a kill gives it no
// time at all, and the files hold what the last completed row wrote.
TEST_P(FilesAfterALostEnd, HoldTheCompletedRows) {
  const LostEnd& c = GetParam();
  Folder folder;
  Session s(withFiles(folder));
  ASSERT_TRUE(inRowFour(s));
  const TermScreen& screen = s.program.screen();
  const Lines rowsShown = shownTable(screen, 3);
  if (c.signal == SIGHUP) {
    s.program.closeMaster();
  } else {
    s.program.kill(c.signal);
  }
  ASSERT_TRUE(s.program.waitExit().has_value());
  const Lines csv = tableLines(folder / "rows.csv");
  ASSERT_EQ(csv.size(), 1u + 3);
  for (std::size_t k = 1; k < csv.size(); ++k) EXPECT_EQ(fields(csv[k])[1], c.state);
  const Lines report = reportLines(folder / "work.txt");
  EXPECT_NE(report[0].find(c.state), std::string::npos) << report[0];
  // The report's table holds rows 1 to 3 as the screen showed them.
  const Lines head(report.begin() + 2 + 11, report.begin() + 2 + 11 + 5 + 5);
  EXPECT_EQ(head, Lines(rowsShown.begin(), rowsShown.begin() + 10));
  expectTheTableConsistent(folder);
}

INSTANTIATE_TEST_SUITE_P(Files, FilesAfterALostEnd,
                         ::testing::Values(LostEnd{"Hangup", SIGHUP,
                                                   "не окончен (программа завершена)"},
                                           LostEnd{"Killed", SIGKILL, "идет"}),
                         test::CaseName());

TEST(Record, AFileThatCannotBeCreatedIsToldBeforeTheScreen) {
  Folder folder;
  const std::string missing = (folder / "no-such-folder/work.txt").string();
  PtyProgram program(RunOptions().withArgs({"--report", missing}).withStderrCaptured());
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(2));
  EXPECT_EQ(program.stderrText(), "magcircuit: cannot create the report file '" + missing +
                                      "': No such file or directory\n");
  EXPECT_EQ(program.rawOutput().find("\x1b[?1049h"), std::string::npos) << "the screen was taken";
}

// The HTML report is one of the report files: a name of another's file, or
// one that cannot take a file, refuses the start and leaves the others
// unmade.
TEST(Record, AnHtmlNameTheOthersCannotShareIsRefusedBeforeTheScreen) {
  Folder folder;
  const std::string table = (folder / "rows.csv").string();
  const std::string same = (folder.path() / "." / "rows.csv").string();
  const std::string aFolder = folder.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--csv", table, "--html", same},
       "magcircuit: cannot create the report file '" + same + "': it is the same file as '" +
           table + "'\n"},
      {{"--csv", table, "--html", aFolder},
       "magcircuit: cannot create the report file '" + aFolder + "': it is a folder\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    PtyProgram program(RunOptions().withArgs(c.args).withStderrCaptured());
    EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(2));
    EXPECT_EQ(program.stderrText(), c.err);
    EXPECT_TRUE(fs::is_empty(folder.path())) << "a file was made";
  }
}

// A disk of two pages: the files are created (a page each: the report
// holds its block of the version and the date), the first rows fill it.
TEST(Record, AFullDiskEndsWithStatusFourAndAnUndisturbedScreen) {
  Folder folder;
  const fs::path disk = folder / "disk";
  fs::create_directory(disk);
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: mounting a tmpfs takes it";
  ASSERT_EQ(::mount("magcircuit-test", disk.c_str(), "tmpfs", 0, "size=8k"), 0)
      << "root cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  const RunOptions options = RunOptions()
                                 .withArgs({"--report", (disk / "work.txt").string(), "--csv",
                                            (disk / "rows.csv").string()})
                                 .withStderrCaptured();
  Session s(options);
  ASSERT_TRUE(s.input(kConvergingInput));
  ASSERT_TRUE(typeRows(s, kConvergingRows));
  // The failed writes left the screen as it was: table and status line.
  EXPECT_EQ(s.program.rowText(25).find("П О С Л Е Д О В А Т Е Л Ь Н Ы Е"), 15u) << s.program.dump();
  EXPECT_EQ(s.program.stderrText(), "");
  const Lines work = s.recordShown(4, false);
  ASSERT_TRUE(menuOpen(s.program));
  s.program.send(keys::Enter);
  EXPECT_EQ(s.program.waitExit(), ExitStatus::exitedWith(4));
  EXPECT_EQ(printedAfterTheScreen(s.program), withCredit(work));
  EXPECT_NE(s.program.stderrText().find("cannot write the report file"), std::string::npos)
      << s.program.stderrText();
  EXPECT_NE(s.program.stderrText().find("No space left on device"), std::string::npos)
      << s.program.stderrText();
  // What could be written is whole: no temporary file is left.
  for (const auto& entry : fs::directory_iterator(disk)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "work.txt" || name == "rows.csv") << name;
  }
}

}  // namespace
}  // namespace magcircuit::e2e
