// SPDX-License-Identifier: MIT
// magcircuit.exe --check under Wine, without a console of its own: the
// program's table and a spreadsheet's CP1251 copy pass, a number beyond the
// float range is named at its row, and what is no regular file (a folder,
// the NUL device) is refused from the handle opened, as on Unix.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/wine/wine_program.h"
#include "report/shown_name.h"

namespace magcircuit::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = MAGCIRCUIT_SOURCE_DIR;

PipeRun checkedUnderWine(const std::vector<std::string>& files) {
  std::vector<std::string> args = {"--check"};
  args.insert(args.end(), files.begin(), files.end());
  return runUnderWine(args);
}

// The line of calculation 1 of a file the program wrote without a student.
std::string lineOf(const std::string& file) {
  return shownName(file) + ", no student named, calculation 1: ";
}

TEST(WineTableCheck, ReadsTheTablesAndRefusesWhatIsNoRegularFile) {
  const fs::path tables = kSource / "tests" / "e2e" / "tables";
  const std::string spaceInRowFive = (tables / "program" / "space-in-row-five.csv").string();
  const std::string rowLimit = (tables / "spreadsheet" / "row-limit.comma-cp1251.csv").string();
  const std::string gap =
      (kSource / "fuzz" / "regressions" / "table_check" / "gap-beyond-the-float-range").string();
  struct Case {
    std::string file;
    int status;
    std::string out;   // the answer's start (a Windows program's lines end in CR LF)
    std::string part;  // a part of it
    std::string err;
  };
  const Case cases[] = {
      {spaceInRowFive, 0, lineOf(spaceInRowFive), "; ended by Space", ""},
      {rowLimit, 0, lineOf(rowLimit), "; ended: too many iterations", ""},
      {gap, 1, lineOf(gap),
       "; not consistent: line 2, table row 1: Rm0/100000 1 is 1e39, beyond the range of the "
       "program's numbers\r\n",
       ""},
      {tables.string(), 2, "", "",
       "magcircuit: cannot read '" + tables.string() + "': not a regular file\r\n"},
      {"NUL", 2, "", "", "magcircuit: cannot read 'NUL': not a regular file\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PipeRun run = checkedUnderWine({c.file});
    EXPECT_EQ(run.status, ExitStatus::exitedWith(c.status)) << run.out << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << run.out;
    EXPECT_NE(run.out.find(c.part), std::string::npos) << run.out;
    EXPECT_EQ(run.err, c.err);
  }
}

// cmd hands a pattern over as it stands: the program expands it itself,
// in its folder, sorted by name; a pattern that matches nothing is named
// as a file that cannot be read.
TEST(WineTableCheck, ExpandsWildcardsItself) {
  const fs::path spreadsheet = kSource / "tests" / "e2e" / "tables" / "spreadsheet";
  const PipeRun run = checkedUnderWine({(spreadsheet / "space-in-row-five.*-utf8.csv").string(),
                                        (spreadsheet / "none*.csv").string()});
  EXPECT_EQ(run.status, ExitStatus::exitedWith(2)) << run.out << run.err;
  const std::string comma = (spreadsheet / "space-in-row-five.comma-utf8.csv").string();
  const std::string semicolon = (spreadsheet / "space-in-row-five.semicolon-utf8.csv").string();
  EXPECT_EQ(run.out.find(lineOf(comma)), 0u) << run.out;
  EXPECT_NE(run.out.find("\r\n" + lineOf(semicolon)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\r\nfiles: 3, calculations: 2, consistent: 2, "), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("same readings: " + shownName(comma) + ", " + shownName(semicolon)),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("none*.csv"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace magcircuit::e2e
