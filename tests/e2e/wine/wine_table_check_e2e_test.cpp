// SPDX-License-Identifier: MIT
// magcircuit.exe --check under Wine, without a console of its own: the
// program's table and a spreadsheet's CP1251 copy pass, a number beyond the
// float range is named at its row, and what is no regular file (a folder,
// the NUL device) is refused from the handle opened, as on Unix.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.h"

#ifndef MAGCIRCUIT_WINDOWS_EXE
#error "the Wine tests need MAGCIRCUIT_WINDOWS_EXE"
#endif

namespace magcircuit::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = MAGCIRCUIT_SOURCE_DIR;

PipeRun checkedUnderWine(const std::string& file) {
  RunOptions options;
  options.program = MAGCIRCUIT_WINE_RUN;
  options.args = {MAGCIRCUIT_WINDOWS_EXE, "--check", file};
  // Wine takes a few seconds to start a program, more in a fresh prefix.
  return runWithoutTerminal(options, Ms{60000});
}

TEST(WineTableCheck, ReadsTheTablesAndRefusesWhatIsNoRegularFile) {
  const fs::path tables = kSource / "tests" / "e2e" / "tables";
  struct Case {
    std::string file;
    int status;
    std::string out;  // the answer's start (a Windows program's lines end in CR LF)
    std::string err;
  };
  const Case cases[] = {
      {(tables / "program" / "space-in-row-five.csv").string(), 0,
       "calculation 1: consistent, ended by Space", ""},
      {(tables / "spreadsheet" / "row-limit.comma-cp1251.csv").string(), 0,
       "calculation 1: consistent, ended: too many iterations", ""},
      {(kSource / "fuzz" / "regressions" / "table_check" / "gap-beyond-the-float-range").string(),
       1,
       "calculation 1: not consistent: line 2, table row 1: Rm0/100000 1 is 1e39, beyond the "
       "range of the program's numbers\r\n",
       ""},
      {tables.string(), 2, "",
       "magcircuit: cannot read '" + tables.string() + "': not a regular file\r\n"},
      {"NUL", 2, "", "magcircuit: cannot read 'NUL': not a regular file\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const PipeRun run = checkedUnderWine(c.file);
    EXPECT_EQ(run.status, ExitStatus::exitedWith(c.status)) << run.out << run.err;
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << run.out;
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace magcircuit::e2e
