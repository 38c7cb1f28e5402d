// SPDX-License-Identifier: MIT
// A class's files checked in one go (--check FILE...): the metadata block
// that says whose work a table is, text fields a spreadsheet takes as text,
// the per-calculation lines, the summary, the copies found, the HTML
// report's own table of values and its visible cells, and the wildcards
// the program expands where the shell does not. Files made from whole runs
// over the cell model.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/work_end.h"
#include "report/checked_file.h"
#include "report/class_check.h"
#include "report/class_check_lines.h"
#include "report/csv_table.h"
#include "report/csv_text_field.h"
#include "report/file_patterns.h"
#include "report/html_report.h"
#include "report/html_table_of_values.h"
#include "report/report_format.h"
#include "report/table_metadata.h"
#include "support/program_script.h"
#include "support/table_dialect.h"
#include "texts/credits.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::Script;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// ---------------------------------------------------------------------------
// Text fields

TEST(CsvTextField, QuotesAndGuardsWhatASpreadsheetWouldReadOtherwise) {
  struct Case {
    std::string text;
    char separator;
    std::string field;
  };
  const Case cases[] = {
      {"Иванов", ',', "Иванов"},
      {"Иванов И. И., ЭЭ-21", ',', "\"Иванов И. И., ЭЭ-21\""},
      {"Иванов И. И., ЭЭ-21", ';', "Иванов И. И., ЭЭ-21"},
      {"a;b", ';', "\"a;b\""},
      {"=HYPERLINK(\"x\")", ',', "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+7 999", ',', "'+7 999"},
      {"-2+3", ',', "'-2+3"},
      {"@SUM(A1)", ',', "'@SUM(A1)"},
      {"\t=1", ',', "'\t=1"},
      {"\r=1", ',', "\"'\r=1\""},
      {"a=b", ',', "a=b"},
      {"'quoted", ',', "'quoted"},
      {"", ',', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(csvTextField(c.text, c.separator), c.field);
    // Read back as a table gives the text again.
    const std::optional<CsvTable> table =
        readCsv("h" + std::string(1, c.separator) + "x\r\nv" + c.separator + c.field + "\r\n");
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->lines.size(), 2u);
    ASSERT_EQ(table->lines[1].fields.size(), 2u);
    EXPECT_EQ(textOfCsvField(table->lines[1].fields[1]), c.text);
  }
}

// ---------------------------------------------------------------------------
// Runs

// A run to its end by Space after row 3, by `student`, on 2027-01-04 (UTC).
struct StudentRun : ProgramRun {
  StudentRun(const std::string& student, const Script& script) : ProgramRun(script) {
    test::useUtc();
    p.log.student = student;
    p.log.clock = [] { return WallClock::from_time_t(1799053200); };
    toTheEnd();
  }
};

Script endedAfterRowThree() {
  return Script{}.circuitThroughRow(3).text(" ").text("\r");
}

TEST(TableMetadata, TheBlockEndsTheTableAndReadsBack) {
  const StudentRun run("=HYPERLINK(\"x\") <b>", endedAfterRowThree());
  const std::string csv = csvText(run.p.log);
  EXPECT_TRUE(csv.ends_with("студент,\"'=HYPERLINK(\"\"x\"\") <b>\"\r\nверсия," +
                            std::string(kVersion) + "\r\nдата,2027-01-04\r\n"))
      << csv;
  struct Case {
    const char* name;
    std::string text;
  };
  // As written; saved again by a spreadsheet with ";" (and every line
  // filled to the table's width), with empty lines after it.
  const std::size_t block = csv.find("студент,");
  std::string russian = csv.substr(block);
  std::replace(russian.begin(), russian.end(), ',', ';');
  russian = test::inRussianDialect(csv.substr(0, block), test::SavedAs::Utf8WithMark) +
            std::regex_replace(russian, std::regex("\r\n"), ";;;;\r\n");
  const Case cases[] = {
      {"as written", csv},
      {"padded", csv + ",,,,,,,,,,,,,,,,,,\r\n\r\n"},
      {"russian", *utf8FromTableText(russian)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<CsvTable> table = readCsv(c.text);
    ASSERT_TRUE(table.has_value());
    const std::size_t lines = table->lines.size();
    const std::optional<TableMetadata> metadata = takeMetadata(table->lines);
    ASSERT_TRUE(metadata.has_value());
    EXPECT_EQ(metadata->student, "=HYPERLINK(\"x\") <b>");
    EXPECT_EQ(metadata->date, "2027-01-04");
    EXPECT_EQ(metadata->variant, "");
    EXPECT_LT(table->lines.size(), lines);
    EXPECT_EQ(table->lines.back().fields[2], "итог");
  }
}

TEST(TableMetadata, ATableWithoutTheBlockKeepsItsLines) {
  const StudentRun run("", endedAfterRowThree());
  std::string csv = csvText(run.p.log);
  csv.erase(csv.find("версия,"));
  std::optional<CsvTable> table = readCsv(csv);
  ASSERT_TRUE(table.has_value());
  const std::size_t lines = table->lines.size();
  EXPECT_FALSE(takeMetadata(table->lines).has_value());
  EXPECT_EQ(table->lines.size(), lines);
  // Such a table still passes.
  const CheckedFile file = checkFileBytes("old.csv", csv);
  EXPECT_EQ(file.status(), 0) << (file.refusal ? *file.refusal : "");
  EXPECT_EQ(file.metadata.student, "");
}

// ---------------------------------------------------------------------------
// The class

struct NamedFile {
  std::string name;
  std::string bytes;
};

std::vector<CheckedFile> checked(const std::vector<NamedFile>& files) {
  std::vector<CheckedFile> out;
  for (const NamedFile& f : files) out.push_back(checkFileBytes(f.name, f.bytes));
  return out;
}

// Everything but the last `count` lines of a table, cut as a lost end cuts it.
std::string withoutLastLines(const std::string& csv, std::size_t count) {
  auto lines = test::tableFields(csv);
  lines.resize(lines.size() - count);
  return test::tableText(lines);
}

TEST(ClassCheck, OneNamedLinePerCalculationThenTheSummaryAndTheCopies) {
  const StudentRun ivanov("Иванов И. И.", endedAfterRowThree());
  const StudentRun petrov("Петров П. П.", Script{}.circuitThroughRow(4).text(" ").text("\r"));
  const std::string own = csvText(ivanov.p.log);
  const std::string other = csvText(petrov.p.log);
  // Sidorov typed the very fluxes Ivanov typed, and his table comes back
  // from a Russian spreadsheet, in its dialect and character set.
  StudentRun sidorov("Сидоров С. С.", endedAfterRowThree());
  const std::string copy = test::inRussianDialect(csvText(sidorov.p.log), test::SavedAs::Cp1251);
  // The error of branch 3 in table row 2 made smaller.
  const std::string forged = test::withField(other, 3, 17, "1");
  const std::vector<NamedFile> files = {
      {"ivanov.csv", own},
      {"petrov.csv", other},
      {"sidorov.csv", copy},
      {"forged.csv", forged},
      {"cut.csv", withoutLastLines(other, 5)},
      {"notes.csv", "a,b\r\n"},
  };
  const ClassAnswer answer = answerForFiles(checked(files));
  EXPECT_EQ(answer.status, 2) << "the refused file is the worst";
  const std::vector<std::string> lines = linesOf(answer.out);
  ASSERT_EQ(lines.size(), 5u + 1 + 2) << answer.out;
  EXPECT_TRUE(
      lines[0].starts_with("'ivanov.csv', 'Иванов И. И.', calculation 1: "
                           "IW, Rm0/100000: 800, 3; 500, 2; 0, 4; ended by Space, "
                           "the criterion of 5 %: not met, largest error 7.53 %; "
                           "Uab = 471.01334 A; Um = 81.53038, 7.178897, -97.456184 A; "))
      << lines[0];
  EXPECT_TRUE(lines[0].ends_with("; consistent")) << lines[0];
  EXPECT_TRUE(contains(lines[0], "fluxes (table row 3): 0.887, 0.113, -0.966 mWb")) << lines[0];
  EXPECT_TRUE(contains(lines[0], "residual 0.0340 mWb (3.52 %)")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("'petrov.csv', 'Петров П. П.', calculation 1: ")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("'sidorov.csv', 'Сидоров С. С.', ")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with("; consistent")) << lines[2];
  EXPECT_TRUE(contains(lines[3], "; not consistent: line 3, table row 2: % 3")) << lines[3];
  // Cut after its row 3, with the block under the table.
  EXPECT_TRUE(lines[4].starts_with("'cut.csv', no student named, ")) << lines[4];
  EXPECT_FALSE(lines[4].ends_with("; consistent")) << lines[4];
  EXPECT_EQ(lines[5],
            "files: 6, calculations: 5, consistent: 3, criterion met: 1, refused files: 1");
  // Whatever their names and students: rows 1 to 3 of both runs are the
  // same, and a forgery keeps the fluxes it was made from.
  EXPECT_EQ(lines[6], "same readings: 'ivanov.csv', 'sidorov.csv', 'cut.csv'");
  EXPECT_EQ(lines[7], "same readings: 'petrov.csv', 'forged.csv'");
  EXPECT_EQ(answer.err,
            "magcircuit: 'notes.csv' is not a table of values written by magcircuit: line 1 is "
            "not the header of the table\n");
}

TEST(ClassCheck, TheStatusIsTheWorstOfTheFiles) {
  const StudentRun run("Иванов", endedAfterRowThree());
  const std::string csv = csvText(run.p.log);
  const std::string forged = test::withField(csv, 3, 11, "15");
  struct Case {
    std::vector<NamedFile> files;
    int status;
  };
  const Case cases[] = {
      {{{"a.csv", csv}}, 0},
      {{{"a.csv", csv}, {"b.csv", csv}}, 0},
      {{{"a.csv", csv}, {"b.csv", forged}}, 1},
      {{{"b.csv", forged}, {"a.csv", csv}}, 1},
      {{{"x.csv", ""}, {"b.csv", forged}}, 2},
  };
  for (const Case& c : cases) {
    const ClassAnswer answer = answerForFiles(checked(c.files));
    EXPECT_EQ(answer.status, c.status) << answer.out << answer.err;
    // One file: its lines alone, no summary.
    EXPECT_EQ(contains(answer.out, "files: "), c.files.size() > 1) << answer.out;
  }
}

TEST(ClassCheck, TheSummaryTableIsForARussianSpreadsheet) {
  const StudentRun run("=1+2; \"Иванов\"", endedAfterRowThree());
  const std::string csv = csvText(run.p.log);
  std::vector<CalculationFacts> facts = factsOf(checkFileBytes("-a.csv", csv));
  ASSERT_EQ(facts.size(), 1u);
  const std::string summary = summaryCsv(facts);
  ASSERT_TRUE(
      summary.starts_with("\xEF\xBB\xBF"
                          "файл;студент;расчет;IW1;"))
      << summary;
  std::optional<CsvTable> table = readCsv(summary.substr(3));
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->lines.size(), 2u);
  const std::vector<std::string>& f = table->lines[1].fields;
  ASSERT_EQ(f.size(), table->lines[0].fields.size());
  EXPECT_EQ(f[0], "'-a.csv");
  EXPECT_EQ(f[1], "'=1+2; \"Иванов\"");
  EXPECT_EQ(textOfCsvField(f[1]), "=1+2; \"Иванов\"");
  EXPECT_EQ(f[3], "800");
  // Uab and the residual with decimal commas.
  EXPECT_NE(std::find(f.begin(), f.end(), "471,01334"), f.end()) << summary;
  EXPECT_NE(std::find(f.begin(), f.end(), "0,034"), f.end()) << summary;
  EXPECT_EQ(f.back(), "");
  EXPECT_EQ(f[f.size() - 2], "да");
}

// A file's name and texts reach the summary with their control characters
// escaped, as they reach the terminal: no escape sequence, no line break.
TEST(ClassCheck, TheSummaryEscapesTheFilesTexts) {
  CalculationFacts facts;
  facts.file = "a\x1b]0;x\x07.csv";
  facts.student = "Иванов\x1b[8m";
  facts.number = "1";
  facts.disagreement =
      "line 2\nline 3 \xc2\x9b"
      "2J";
  const std::string summary = summaryCsv({facts});
  std::optional<CsvTable> table = readCsv(summary.substr(3));
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->lines.size(), 2u);
  const std::vector<std::string>& f = table->lines[1].fields;
  EXPECT_EQ(f[0], "a\\x1b]0;x\\x07.csv");
  EXPECT_EQ(f[1], "Иванов\\x1b[8m");
  EXPECT_EQ(f.back(), "line 2\\nline 3 \\u009b2J");
  for (char c : summary.substr(0, summary.size() - 2)) {
    if (c == '\r') continue;
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << static_cast<int>(c);
  }
}

// ---------------------------------------------------------------------------
// The HTML report

TEST(HtmlTableOfValues, ThePageCarriesItsTableByteForByte) {
  const StudentRun run("<b>Иванов</b> & Co", endedAfterRowThree());
  const std::string html = htmlText(run.p.log);
  EXPECT_EQ(tableOfValuesIn(html), csvText(run.p.log));
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_TRUE(contains(html, "Студент: &lt;b&gt;Иванов&lt;/b&gt; &amp; Co")) << html;
  EXPECT_FALSE(contains(html, "<b>Иванов"));
}

TEST(HtmlTableOfValues, ItsCheckIsTheTablesAndAnEditedCellFailsThere) {
  const StudentRun run("Иванов", endedAfterRowThree());
  const std::string html = htmlText(run.p.log);
  const std::string csv = csvText(run.p.log);
  const std::vector<CalculationFacts> fromCsv = factsOf(checkFileBytes("r.csv", csv));
  const std::vector<CalculationFacts> fromHtml = factsOf(checkFileBytes("r.html", html));
  ASSERT_EQ(fromHtml.size(), 1u);
  ASSERT_EQ(fromCsv.size(), 1u);
  std::string csvLine = calculationLine(fromCsv[0]);
  csvLine.replace(csvLine.find("r.csv"), 5, "r.html");
  EXPECT_EQ(calculationLine(fromHtml[0]), csvLine);
  EXPECT_TRUE(fromHtml[0].consistent);
  struct Edit {
    const char* name;
    std::string from, to;
    std::string named;  // in the line
  };
  const Edit edits[] = {
      {"typed flux", "<td>.164</td>", "<td>.165</td>", "table row 2: Ф/1000 2 shows .165"},
      {"computed voltage", "<td>11</td>", "<td>12</td>", "table row 2: Um2 shows 12"},
      {"error", "<td>44</td>", "<td>4</td>", "table row 2: % 2 shows 4"},
      {"result row", "<td>7.179</td>", "<td>7.178</td>", "table row 3: Um2 shows 7.178"},
      {"input", "<td>800</td>", "<td>801</td>", "IW1 shows 801"},
      {"statement", "<li>", "<li>X", "its statement \"X"},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    std::string edited = html;
    const std::size_t at = edited.find(e.from);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, e.from.size(), e.to);
    const CheckedFile file = checkFileBytes("r.html", edited);
    EXPECT_EQ(file.status(), 1);
    const std::vector<CalculationFacts> facts = factsOf(file);
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_FALSE(facts[0].consistent);
    EXPECT_TRUE(contains(calculationLine(facts[0]), e.named)) << calculationLine(facts[0]);
  }
}

// Every way a calculation ends, with what the student typed after the last
// complete row (which the table does not hold): the page checks as its
// table, and calculation by calculation says the same.
TEST(HtmlTableOfValues, EveryEndOfARunChecksAsItsTable) {
  struct Case {
    const char* name;
    Script script;
  };
  const Case cases[] = {
      {"space", Script{}.circuitThroughRow(4).text(" ")},
      {"space after a refused flux", Script{}.circuitThroughRow(4).values({"0"}).text(" ")},
      {"space after typed fluxes", Script{}.circuitThroughRow(4).values({".81", "-.1"}).text(" ")},
      {"divergence", Script{}.divergesInRowEight()},
      {"row limit", Script{}.runsOutOfRows()},
      {"interrupted in row 4", Script{}.circuitThroughRow(3).values({".8"})},
      {"two calculations", Script{}.circuitThroughRow(2).repeat().circuitThroughRow(3).text(" ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StudentRun run("Иванов", c.script);
    const CheckedFile page = checkFileBytes("r.html", htmlText(run.p.log));
    const CheckedFile table = checkFileBytes("r.csv", csvText(run.p.log));
    EXPECT_EQ(page.status(), table.status());
    ASSERT_FALSE(page.visibleMismatch.has_value()) << page.visibleMismatch->text;
    const std::vector<CalculationFacts> fromPage = factsOf(page);
    const std::vector<CalculationFacts> fromTable = factsOf(table);
    ASSERT_EQ(fromPage.size(), fromTable.size());
    for (std::size_t k = 0; k < fromPage.size(); ++k) {
      std::string line = calculationLine(fromTable[k]);
      line.replace(line.find("r.csv"), 5, "r.html");
      EXPECT_EQ(calculationLine(fromPage[k]), line);
    }
  }
}

TEST(HtmlTableOfValues, APageWithoutItsTableIsRefused) {
  const StudentRun run("Иванов", endedAfterRowThree());
  std::string html = htmlText(run.p.log);
  for (std::size_t at = html.find("<pre"); at != std::string::npos; at = html.find("<pre")) {
    html.erase(at, html.find("</pre>", at) + 6 - at);
  }
  const CheckedFile file = checkFileBytes("old.html", html);
  EXPECT_EQ(file.status(), 2);
  ASSERT_TRUE(file.refusal.has_value());
  EXPECT_TRUE(contains(*file.refusal, "without its table of values")) << *file.refusal;
}

// ---------------------------------------------------------------------------
// Names of files

TEST(FilePatterns, StarAndQuestionMarkMatchAsWindowsMatches) {
  struct Case {
    std::string pattern, name;
    bool matches;
  };
  const Case cases[] = {
      {"*.csv", "a.csv", true},
      {"*.csv", "A.CSV", true},
      {"*.csv", "a.csv.txt", false},
      {"*.csv", ".csv", true},
      {"?.csv", "ж.csv", true},
      {"??.csv", "ж.csv", false},
      {"work-*-?.html", "work-12-3.html", true},
      {"work-*-?.html", "work-12-34.html", false},
      {"*", "", true},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "aXbY", false},
      {"abc", "abd", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// A folder of the test's own.
struct Folder {
  // mkdtemp is no Windows call: a random name, tried until one is new.
  Folder() {
    std::random_device random;
    do {
      path = fs::temp_directory_path() / ("magcircuit-class-" + std::to_string(random()));
    } while (!fs::create_directory(path));
  }
  ~Folder() { fs::remove_all(path); }
  std::string file(const std::string& name, const std::string& text = "x") const {
    std::ofstream(path / name, std::ios::binary) << text;
    return (path / name).string();
  }
  fs::path path;
};

// The names found keep the folder as the argument wrote it (on Windows too,
// where the folder's own name has backslashes and the argument a slash).
TEST(FilePatterns, ExpandInTheirFolderSortedAndKeepWhatMatchesNothing) {
  const Folder folder;
  folder.file("b.csv");
  folder.file("a.CSV");
  folder.file("c.html");
  folder.file(".hidden.csv");
  const std::string base = folder.path.string();
  EXPECT_EQ(expandedPatterns({base + "/*.csv"}),
            (std::vector<std::string>{base + "/a.CSV", base + "/b.csv"}));
  EXPECT_EQ(expandedPatterns({base + "/*.txt", "plain.csv"}),
            (std::vector<std::string>{base + "/*.txt", "plain.csv"}));
  EXPECT_EQ(expandedPatterns({base + "/?.html"}), (std::vector<std::string>{base + "/c.html"}));
}

TEST(FilesToCheck, AFolderGivesItsTablesAndReportsByName) {
  const Folder folder;
  for (const char* name : {"b.html", "a.csv", "c.HTM", "notes.txt"}) folder.file(name);
  fs::create_directory(folder.path / "inner.csv");
  const Folder empty;
  const std::string base = folder.path.string();
  EXPECT_EQ(
      filesToCheck({base, "x.csv"}),
      (std::vector<std::string>{base + "/a.csv", base + "/b.html", base + "/c.HTM", "x.csv"}));
  // A folder without any is kept, for its check to say so.
  EXPECT_EQ(filesToCheck({empty.path.string()}), (std::vector<std::string>{empty.path.string()}));
}

}  // namespace
}  // namespace magcircuit
