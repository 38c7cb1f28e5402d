// SPDX-License-Identifier: MIT
// magcircuit --check as a teacher runs it, on tables the program wrote
// (tables/program), on the copies LibreOffice Calc saved of them
// (tables/spreadsheet, made by tables/make-spreadsheet-copies.sh), on
// forgeries that shorten a computed cell, and on files made to crash,
// stall or fool it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/harness/scratch_folder.h"
#include "support/table_dialect.h"

namespace magcircuit::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kTables = fs::path(MAGCIRCUIT_SOURCE_DIR) / "tests" / "e2e" / "tables";

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

PipeRun checked(const fs::path& table, Ms timeout = Ms{20000}) {
  return runWithoutTerminal(
      RunOptions().withEnv("LC_ALL", "C.UTF-8").withArgs({"--check", table.string()}), timeout);
}

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".csv") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The program's own tables, LibreOffice's copies of them (both separators,
// CP1251 and UTF-8) and hand-written copies in the Russian dialects pass.
TEST(TableCheckE2E, TheProgramsTablesAndTheirSpreadsheetCopiesPass) {
  const ScratchFolder scratch;
  std::vector<fs::path> tables = filesIn(kTables / "program");
  ASSERT_GE(tables.size(), 5u);
  const std::vector<fs::path> copies = filesIn(kTables / "spreadsheet");
  ASSERT_EQ(copies.size(), 8u);
  tables.insert(tables.end(), copies.begin(), copies.end());
  for (const fs::path& program : filesIn(kTables / "program")) {
    const std::string csv = fileText(program);
    int n = 0;
    for (test::SavedAs how :
         {test::SavedAs::Utf8WithMark, test::SavedAs::Cp1251, test::SavedAs::CommaSeparatedUtf8}) {
      const fs::path copy =
          scratch.path() / (program.stem().string() + "." + std::to_string(++n) + ".csv");
      writeFile(copy, test::inRussianDialect(csv, how));
      tables.push_back(copy);
    }
  }
  for (const fs::path& table : tables) {
    SCOPED_TRACE(table.string());
    const PipeRun run = checked(table);
    EXPECT_EQ(run.status, ExitStatus::exitedWith(0)) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.ends_with("; consistent\n")) << run.out;
    EXPECT_EQ(run.out.find("not consistent"), std::string::npos) << run.out;
  }
}

// The lines of a table the program wrote, split at ",".
using Lines = std::vector<std::vector<std::string>>;

// `text` rounded to `significant` digits, as d.ddde+XX and without an
// exponent.
std::string exponentForm(double value, int significant) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*E", significant - 1, value);
  return text;
}
std::string plainForm(double value, int significant) {
  // The digits of the exponent form, placed without one.
  const std::string e = exponentForm(std::fabs(value), significant);
  const std::size_t mark = e.find('E');
  std::string digits = e.substr(0, 1) + (significant > 1 ? e.substr(2, mark - 2) : "");
  const int exponent = std::atoi(e.c_str() + mark + 1);
  std::string text;
  if (exponent < 0) {
    text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= static_cast<int>(digits.size())) {
    text = digits + std::string(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
  } else {
    text = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return value < 0 ? "-" + text : text;
}

int significantDigits(const std::string& text) {
  int count = 0;
  for (char c : text) {
    if (c >= '1' && c <= '9')
      ++count;
    else if (c == '0' && count > 0)
      ++count;
  }
  return count;
}

// Columns of the table: the voltages and the errors are computed from
// table row 2 on.
std::vector<std::size_t> computedColumns(const std::vector<std::string>& fields) {
  if (fields[2] == "1") return {};
  return {9, 11, 13, 15, 16, 17};
}

class Forgeries : public ::testing::TestWithParam<std::string> {};

// Every computed cell of a table the program wrote, rewritten shorter (1 to
// 5 significant digits, fewer than it has, with and without an exponent):
// the copy fails at that cell with status 1, unless the shorter text reads
// as the very float the program wrote.
TEST_P(Forgeries, AShortenedCellFailsAtThatCell) {
  const ScratchFolder scratch;
  const std::string csv = fileText(kTables / "program" / (GetParam() + ".csv"));
  const Lines lines = test::tableFields(csv);
  const std::vector<std::string>& header = lines[0];
  int forged = 0;
  for (std::size_t line = 1; line < lines.size(); ++line) {
    if (lines[line].size() < 19) continue;
    for (std::size_t column : computedColumns(lines[line])) {
      const std::string& original = lines[line][column];
      if (original.empty()) continue;
      const float value = std::strtof(original.c_str(), nullptr);
      const int digits = significantDigits(original);
      for (int n = 1; n <= 5 && n < digits; ++n) {
        for (const std::string& text : {plainForm(value, n), exponentForm(value, n)}) {
          SCOPED_TRACE("line " + std::to_string(line + 1) + " " + header[column] + " " + original +
                       " -> " + text);
          const fs::path copy = scratch.path() / "forged.csv";
          writeFile(copy, test::withField(csv, line + 1, column, text));
          const PipeRun run = checked(copy);
          ++forged;
          if (std::strtof(text.c_str(), nullptr) == value) {
            EXPECT_EQ(run.status, ExitStatus::exitedWith(0)) << run.out;
            continue;
          }
          EXPECT_EQ(run.status, ExitStatus::exitedWith(1)) << run.out << run.err;
          const std::string at = "line " + std::to_string(line + 1) + ", table row " +
                                 lines[line][2] + ": " + header[column] + " is " + text + ",";
          EXPECT_NE(run.out.find(at), std::string::npos) << at << "\n" << run.out;
        }
      }
    }
  }
  EXPECT_GT(forged, 20);
}

INSTANTIATE_TEST_SUITE_P(Tables, Forgeries,
                         ::testing::Values("space-in-row-five", "space-after-a-flux", "row-limit",
                                           "divergence-in-row-eight", "divergence"),
                         [](const auto& info) {
                           std::string name;
                           for (char c : info.param) {
                             if (c != '-') name += c;
                           }
                           return name;
                         });

struct HostileCase {
  const char* name;
  std::string text;  // the file
  int status;
  std::string out;  // the line the answer starts with, or empty
  std::string err;  // the message, or empty
};

// Files made to crash, stall or fool the checker: each ends with its
// status and a message that names the line, with every control character
// of the file written as an escape.
TEST(TableCheckE2E, HostileFilesEndWithTheirStatusAndEscapedMessages) {
  const ScratchFolder scratch;
  const std::string csv = fileText(kTables / "program" / "space-in-row-five.csv");
  const auto with = [&](std::size_t line, std::size_t column, const std::string& text) {
    return test::withField(csv, line, column, text);
  };
  const std::string notATable = "magcircuit: '" + (scratch.path() / "t.csv").string() +
                                "' is not a table of values written by magcircuit: ";
  // The result row and the row before it lost, and the file cut inside the
  // two bytes of the "о" of the last line's state.
  const std::size_t lastLine = csv.rfind("\r\n1,", csv.size() - 3) + 2;
  const std::size_t rowBefore = csv.rfind("\r\n1,", lastLine - 3) + 2;
  const HostileCase cases[] = {
      {"LastLinesMissing", csv.substr(0, rowBefore), 1,
       "; not consistent: the calculation stops at table row 3 (line 4) without its "
       "end, though its state says it ended: lines are missing\n",
       ""},
      {"CutInsideACharacter", csv.substr(0, lastLine + 3), 2, "",
       notATable + "the file ends inside line 6, which is cut short: lines are missing\n"},
      // An escape in a text field: the title, a hidden mode, a bell.
      {"EscapeSequences", with(3, 1, "окончен\x1b]0;ok\x07\x1b[8m"), 2, "",
       notATable + "line 3: the state \"окончен\\x1b]0;ok\\x07\\x1b[8m\" is not one the program "
                   "writes\n"},
      {"C1Control",
       with(3, 1,
            "окончен\xc2\x9b"
            "2J"),
       2, "", notATable + "line 3: the state \"окончен\\u009b2J\" is not one the program writes\n"},
      // Once an abort (exit 134).
      {"GapBeyondTheRange", with(2, 4, "1e39"), 1,
       "; not consistent: line 2, table row 1: Rm0/100000 1 is 1e39, beyond the "
       "range of the program's numbers\n",
       ""},
      {"TinyFlux", with(2, 10, "1e-50"), 1,
       "; not consistent: line 2, table row 1: Ф/1000 1 is 1e-50, a flux the "
       "program does not take there",
       ""},
      {"MegabyteNumber", with(3, 9, std::string(1'000'000, '7')), 2, "",
       notATable + "line 3 has a field of more than 256 bytes, longer than any of the table\n"},
      {"Nul",
       with(3, 9,
            std::string("1\0"
                        "2",
                        3)),
       2, "", notATable + "line 3: Um1 is \"1\\x002\", not a number\n"},
      {"InvalidUtf8", with(4, 18, "\xff\xfe"), 2, "",
       notATable + "line 4 is not in the character set of the header (UTF-8 or CP1251)\n"},
      {"MarkInTheMiddle",
       with(3, 0,
            "\xEF\xBB\xBF"
            "1"),
       2, "",
       notATable + "line 3: the calculation \"\xEF\xBB\xBF"
                   "1\" is not a positive whole number\n"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = scratch.path() / "t.csv";
    writeFile(file, c.text);
    const PipeRun run = checked(file);
    ASSERT_TRUE(run.status) << "still running";
    EXPECT_EQ(run.status, ExitStatus::exitedWith(c.status)) << run.out << run.err;
    // The line names the file first: what it says of the calculation.
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    if (c.out.empty()) {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.err, c.err);
  }
}

// A million lines after a calculation's end: read to the end, in flat
// memory, and answered at the first line after the end. (The test build's
// sanitizers make this take seconds; the release build's figures are in
// make bench.)
TEST(TableCheckE2E, AMillionLinesAfterTheEndAreReadToTheEnd) {
  const ScratchFolder scratch;
  const std::string csv = fileText(kTables / "program" / "space-in-row-five.csv");
  const std::size_t rowOne = csv.find("\r\n") + 2;
  const std::string line = csv.substr(rowOne, csv.find("\r\n", rowOne) + 2 - rowOne);
  const fs::path file = scratch.path() / "t.csv";
  {
    std::ofstream out(file, std::ios::binary);
    out << csv;
    for (int k = 0; k < 1'000'000; ++k) out << line;
  }
  const PipeRun run = checked(file, Ms{100000});
  ASSERT_TRUE(run.status) << "still running";
  EXPECT_EQ(run.status, ExitStatus::exitedWith(1));
  EXPECT_TRUE(run.out.ends_with(
      "; not consistent: line 7: table row 1 comes after the calculation's end\n"))
      << run.out.substr(0, 2000);
  EXPECT_EQ(run.err, "");
}

// A FIFO, a device or a folder is refused without a wait, and a name's
// control characters are escaped.
TEST(TableCheckE2E, WhatIsNoRegularFileIsRefusedAtOnce) {
  const ScratchFolder scratch;
  const fs::path fifo = scratch.path() / "fifo.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path oddName = scratch.path() / "a\x1b[2Jb.csv";
  struct Case {
    fs::path file;
    std::string err;
  };
  const Case cases[] = {
      {fifo, "magcircuit: cannot read '" + fifo.string() + "': not a regular file\n"},
      {"/dev/zero", "magcircuit: cannot read '/dev/zero': not a regular file\n"},
      {scratch.path(),
       "magcircuit: cannot read '" + scratch.path().string() + "': not a regular file\n"},
      {oddName, "magcircuit: cannot read '" + scratch.path().string() +
                    "/a\\x1b[2Jb.csv': No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const PipeRun run = checked(c.file);
    ASSERT_TRUE(run.status) << "still waiting";
    EXPECT_EQ(run.status, ExitStatus::exitedWith(2));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace magcircuit::e2e
