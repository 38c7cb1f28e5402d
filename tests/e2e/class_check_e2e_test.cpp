// SPDX-License-Identifier: MIT
// A class graded in one command, with the built program: sessions typed in
// a pseudo-terminal by students named with --student leave their tables and
// reports in a folder, with a copy of one student's fluxes saved again by
// LibreOffice under another name (kept in tests/e2e/tables/class), a table
// cut short and a forgery; --check over the folder names every file and
// student, sums up, names the copies and writes the summary table. The HTML
// report checks as its table, and a visible cell edited fails there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/harness/scratch_folder.h"
#include "e2e/program_screens.h"
#include "report/shown_name.h"

namespace magcircuit::e2e {
namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::string>;

const fs::path kTables = fs::path(MAGCIRCUIT_SOURCE_DIR) / "tests" / "e2e" / "tables";

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The circuit every session computes, and the readings a student types:
// row 1's voltages and fluxes, then each later row's fluxes.
const Values kInput = {"800", "3", "500", "2", "0", "4"};
struct Readings {
  Values rowOne;
  std::vector<Values> later;
};
// The fluxes of tests/e2e/tables/program/space-in-row-five.csv.
const Readings kRowFive = {
    {"200", "1.371", "50", ".600", "-150", "-1.20"},
    {{"1.015", ".164", "-1.01"}, {".887", ".113", "-.966"}, {".848", ".110", "-.943"}}};
const Readings kRowThree = {{"200", "1.371", "50", ".600", "-150", "-1.20"},
                            {{"1.015", ".164", "-1.01"}, {".887", ".113", "-.966"}}};
Readings varied(const char* first, const char* second, const char* third) {
  return {{"200", first, "50", second, "-150", third},
          {{"1.015", ".164", "-1.01"}, {".887", ".113", "-.966"}}};
}

// One session typed ahead as a whole, ended by Space in the first flux
// cell after the readings, then Enter at the final prompt.
::testing::AssertionResult typedSession(const std::vector<std::string>& args,
                                        const Readings& readings) {
  PtyProgram program(RunOptions().withArgs(args));
  if (!program.waitForScreenText(kInputTitle)) {
    return ::testing::AssertionFailure() << "no input phase" << program.dump();
  }
  std::string keys;
  for (const std::string& v : kInput) keys += v + "\r";
  for (const std::string& v : readings.rowOne) keys += v + "\r";
  for (const Values& row : readings.later) {
    for (const std::string& v : row) keys += v + "\r";
  }
  program.send(keys + " ");
  if (!program.waitForText(25, kCalculationEndedText)) {
    return ::testing::AssertionFailure() << "not ended by Space" << program.dump();
  }
  program.send(keys::Enter);
  return endedThroughExitScreen(program);
}

PipeRun checkRun(const std::vector<std::string>& args) {
  RunOptions options = RunOptions().withEnv("LC_ALL", "C.UTF-8");
  options.args = {"--check"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  return runWithoutTerminal(options);
}

// The table with the field at `line` (from 1) and `column` (from 0) replaced.
std::string withField(const std::string& csv, std::size_t line, std::size_t column,
                      const std::string& text) {
  std::vector<std::string> lines = linesOf(csv);
  std::vector<std::string> fields(1);
  for (char c : lines.at(line - 1)) {
    if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  fields.at(column) = text;
  std::string joined;
  for (std::size_t k = 0; k < fields.size(); ++k) joined += (k > 0 ? "," : "") + fields[k];
  lines[line - 1] = joined + "\r";
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(ClassCheckE2e, AFolderOfTenFilesIsNamedSummedUpAndItsCopiesFound) {
  ScratchFolder scratch;
  const fs::path folder = scratch / "class";
  fs::create_directory(folder);
  const auto csvOf = [&folder](const char* name) { return (folder / name).string(); };
  struct Student {
    const char* file;
    const char* name;
    Readings readings;
  };
  const Student students[] = {
      {"a-ivanov.csv", "Иванов И. И., ЭЭ-21", kRowThree},
      {"b-petrov.csv", "Петров П. П., ЭЭ-21", kRowFive},
      {"e-kuznetsov.csv", "Кузнецов К. К., ЭЭ-22", varied("1.370", ".599", "-1.19")},
      {"h-vasiliev.csv", "Васильев В. В., ЭЭ-22", varied("1.372", ".601", "-1.21")},
      {"i-popov.csv", "Попов П. П., ЭЭ-21", varied("1.380", ".610", "-1.22")},
      {"j-lebedev.csv", "Лебедев Л. Л., ЭЭ-22", varied("1.360", ".590", "-1.18")},
  };
  for (const Student& s : students) {
    SCOPED_TRACE(s.file);
    ASSERT_TRUE(typedSession({"--student", s.name, "--csv", csvOf(s.file)}, s.readings));
  }
  // An HTML report handed in alone.
  ASSERT_TRUE(typedSession({"--student", "Смирнов С. С., ЭЭ-21", "--html", csvOf("d-smirnov.html")},
                           varied("1.375", ".605", "-1.25")));
  // Petrov's fluxes under Sidorov's name, saved by LibreOffice with ";".
  fs::copy_file(kTables / "class" / "copy-of-space-in-row-five.semicolon-cp1251.csv",
                folder / "c-sidorov.csv");
  // Ivanov's table without its last rows (the block under it kept).
  std::vector<std::string> ivanov = linesOf(fileText(folder / "a-ivanov.csv"));
  ASSERT_EQ(ivanov.size(), 1u + 3 + 1 + 3);
  ivanov.erase(ivanov.begin() + 3, ivanov.begin() + 5);
  std::string cut;
  for (const std::string& line : ivanov) cut += line + "\n";
  write(folder / "f-cut.csv", cut);
  // Kuznetsov's table with row 2's error of branch 2 made smaller and
  // another student's name.
  std::string forged = withField(fileText(folder / "e-kuznetsov.csv"), 3, 16, "4.0000001");
  forged.replace(forged.find("Кузнецов К. К., ЭЭ-22"), std::string("Кузнецов К. К., ЭЭ-22").size(),
                 "Орлов О. О., ЭЭ-22");
  write(folder / "g-forged.csv", forged);

  const fs::path summary = scratch / "summary.csv";
  const PipeRun run = checkRun({folder.string(), "--summary", summary.string()});
  EXPECT_EQ(run.status, ExitStatus::exitedWith(1)) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 10u + 1 + 2) << run.out;
  const char* order[] = {"a-ivanov.csv",    "b-petrov.csv", "c-sidorov.csv", "d-smirnov.html",
                         "e-kuznetsov.csv", "f-cut.csv",    "g-forged.csv",  "h-vasiliev.csv",
                         "i-popov.csv",     "j-lebedev.csv"};
  const char* named[] = {"Иванов И. И., ЭЭ-21",  "Петров П. П., ЭЭ-21",   "Сидоров С. С.",
                         "Смирнов С. С., ЭЭ-21", "Кузнецов К. К., ЭЭ-22", "Иванов И. И., ЭЭ-21",
                         "Орлов О. О., ЭЭ-22",   "Васильев В. В., ЭЭ-22", "Попов П. П., ЭЭ-21",
                         "Лебедев Л. Л., ЭЭ-22"};
  for (std::size_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(order[k]);
    EXPECT_TRUE(lines[k].starts_with(shownName(csvOf(order[k])) + ", " + shownName(named[k]) +
                                     ", calculation 1: IW, Rm0/100000: 800, 3; 500, 2; 0, 4; "))
        << lines[k];
    const bool consistent = k != 5 && k != 6;
    EXPECT_EQ(lines[k].ends_with("; consistent"), consistent) << lines[k];
  }
  EXPECT_NE(lines[6].find("not consistent: line 3, table row 2: % 2 is 4.0000001"),
            std::string::npos)
      << lines[6];
  EXPECT_TRUE(lines[10].starts_with("files: 10, calculations: 10, consistent: 8, ")) << lines[10];
  EXPECT_TRUE(lines[10].ends_with(", refused files: 0")) << lines[10];
  EXPECT_EQ(lines[11], "same readings: " + shownName(csvOf("b-petrov.csv")) + ", " +
                           shownName(csvOf("c-sidorov.csv")));
  EXPECT_EQ(lines[12], "same readings: " + shownName(csvOf("e-kuznetsov.csv")) + ", " +
                           shownName(csvOf("g-forged.csv")));
  // The summary: a line per calculation, for a Russian spreadsheet.
  const std::vector<std::string> table = linesOf(fileText(summary));
  ASSERT_EQ(table.size(), 1u + 10);
  EXPECT_TRUE(
      table[0].starts_with("\xEF\xBB\xBF"
                           "файл;студент;расчет;"))
      << table[0];
  EXPECT_TRUE(table[2].starts_with(csvOf("b-petrov.csv") + ";Петров П. П., ЭЭ-21;1;800;3;"))
      << table[2];
  EXPECT_NE(table[2].find(";471,49445;0,848;0,11;-0,943;"), std::string::npos) << table[2];
}

TEST(ClassCheckE2e, ARepeatedCheckAndASummaryOverAFileCheckedAreRefused) {
  ScratchFolder scratch;
  const std::string table = (kTables / "program" / "space-in-row-five.csv").string();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{table, "--check", table},
       "magcircuit: --check is given twice: name every file after one --check\n"
       "Try 'magcircuit --help' for more information.\n"},
      {{table, "--summary", table},
       "magcircuit: cannot create the summary '" + table + "': it is '" + table +
           "', one of the files to check\n"},
  };
  for (const Case& c : cases) {
    const std::string before = fileText(table);
    const PipeRun run = checkRun(c.args);
    EXPECT_EQ(run.status, ExitStatus::exitedWith(2));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(fileText(table), before);
  }
}

TEST(ClassCheckE2e, TheHtmlReportChecksAsItsTableAndAnEditedCellFailsThere) {
  ScratchFolder scratch;
  const std::string csv = (scratch / "r.csv").string();
  const std::string html = (scratch / "r.html").string();
  const std::string student = "=HYPERLINK(\"x\") <b>";
  ASSERT_TRUE(typedSession({"--student", student, "--csv", csv, "--html", html}, kRowFive));
  // The name is text in both files.
  EXPECT_NE(fileText(csv).find("\r\nстудент,\"'=HYPERLINK(\"\"x\"\") <b>\"\r\n"), std::string::npos)
      << fileText(csv);
  EXPECT_NE(fileText(html).find("Студент: =HYPERLINK(&quot;x&quot;) &lt;b&gt;"), std::string::npos);
  EXPECT_EQ(fileText(html).find("<b>"), std::string::npos);
  EXPECT_EQ(fileText(html).find("<script"), std::string::npos);

  const PipeRun fromCsv = checkRun({csv});
  const PipeRun fromHtml = checkRun({html});
  EXPECT_EQ(fromHtml.status, ExitStatus::exitedWith(0)) << fromHtml.out << fromHtml.err;
  std::string expected = fromCsv.out;
  expected.replace(expected.find(shownName(csv)), shownName(csv).size(), shownName(html));
  EXPECT_EQ(fromHtml.out, expected);
  EXPECT_NE(fromHtml.out.find(shownName(student)), std::string::npos) << fromHtml.out;

  // Row 2's Um2 as the page shows it, changed; its table left as it is.
  std::string page = fileText(html);
  const std::size_t row = page.find("<tr><td>2</td>");
  ASSERT_NE(row, std::string::npos);
  const std::size_t cell = page.find("<td>11</td>", row);
  ASSERT_NE(cell, std::string::npos);
  page.replace(cell, 11, "<td>12</td>");
  write(html, page);
  const PipeRun edited = checkRun({html});
  EXPECT_EQ(edited.status, ExitStatus::exitedWith(1)) << edited.out;
  EXPECT_NE(edited.out.find("; not consistent: the page's calculation 1: table row 2: Um2 shows "
                            "12, its table of values gives 11\n"),
            std::string::npos)
      << edited.out;
}

// LibreOffice Calc, where the machine has it (the optional package
// libreoffice-calc, scripts/install-deps.sh spreadsheet).
std::optional<fs::path> spreadsheetProgram() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path soffice = fs::path(folder) / "soffice";
    // A folder of the path the user may not look into (root's, for a test
    // run as another user) holds nothing for it.
    std::error_code unreadable;
    if (!folder.empty() && fs::exists(soffice, unreadable)) return soffice;
  }
  return std::nullopt;
}

// The CSV as LibreOffice Calc opens it with `filter`'s import settings, as
// the spreadsheet's own flat XML file.
std::string openedBySpreadsheet(const fs::path& soffice, const ScratchFolder& scratch,
                                const fs::path& csv, const std::string& filter) {
  const fs::path out = scratch / "opened";
  fs::create_directories(out);
  RunOptions options = RunOptions().withEnv("LANG", "ru_RU.UTF-8");
  options.program = soffice.string();
  options.args = {"-env:UserInstallation=file://" + (scratch / "profile").string(),
                  "--headless",
                  "--infilter=" + filter,
                  "--convert-to",
                  "fods",
                  "--outdir",
                  out.string(),
                  csv.string()};
  const PipeRun run = runWithoutTerminal(options, Ms{120000});
  EXPECT_EQ(run.status, ExitStatus::exitedWith(0)) << run.out << run.err;
  return fileText(out / csv.filename().replace_extension(".fods"));
}

// The fault lives in the spreadsheet: a name that begins with "=" becomes a
// formula there, unless the table writes it as text.
TEST(ClassCheckE2e, ASpreadsheetTakesTheNameAsTextAndTheSummaryAsNumbers) {
  const std::optional<fs::path> soffice = spreadsheetProgram();
  if (!soffice) GTEST_SKIP() << "needs the package libreoffice-calc";
  ScratchFolder scratch;
  const fs::path csv = scratch / "r.csv";
  ASSERT_TRUE(
      typedSession({"--student", "=HYPERLINK(\"x\") <b>", "--csv", csv.string()}, kRowThree));
  // As the README tells a student to open the table: ",", UTF-8, English numbers.
  const std::string table = "CSV:44,34,76,1,,1033";
  const std::string opened = openedBySpreadsheet(*soffice, scratch, csv, table);
  EXPECT_NE(opened.find("<text:p>&apos;=HYPERLINK(&quot;x&quot;) &lt;b&gt;</text:p>"),
            std::string::npos)
      << opened;
  EXPECT_EQ(opened.find("table:formula="), std::string::npos) << "a cell became a formula";
  // The same name written as it stands would be one: the test sees the fault.
  std::string bare = fileText(csv);
  bare.replace(bare.find("\"'=HYPERLINK(\"\"x\"\") <b>\""),
               std::string("\"'=HYPERLINK(\"\"x\"\") <b>\"").size(), "=HYPERLINK(\"\"x\"\")");
  const fs::path unguarded = scratch / "bare.csv";
  write(unguarded, bare);
  EXPECT_NE(openedBySpreadsheet(*soffice, scratch, unguarded, table).find("table:formula="),
            std::string::npos);
  // The summary as a Russian spreadsheet opens it: ";", decimal commas.
  const fs::path summary = scratch / "summary.csv";
  ASSERT_EQ(checkRun({csv.string(), "--summary", summary.string()}).status,
            ExitStatus::exitedWith(0));
  const std::string sums = openedBySpreadsheet(*soffice, scratch, summary, "CSV:59,34,76,1,,1049");
  EXPECT_NE(sums.find("office:value-type=\"float\" office:value=\"471.01334\""), std::string::npos)
      << sums;
  EXPECT_NE(sums.find("office:value-type=\"float\" office:value=\"-0.966\""), std::string::npos);
  EXPECT_EQ(sums.find("table:formula="), std::string::npos);
}

}  // namespace
}  // namespace magcircuit::e2e
