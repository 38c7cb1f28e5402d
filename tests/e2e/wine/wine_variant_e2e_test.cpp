// SPDX-License-Identifier: MIT
// magcircuit.exe and variant files under Wine: a file dropped onto the
// program (its only argument) is read as --variant, refused before the
// console is taken when it is no variant or no regular file; --check holds
// a table against a folder of variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/harness/scratch_folder.h"
#include "e2e/wine/wine_program.h"

namespace magcircuit::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = MAGCIRCUIT_SOURCE_DIR;

TEST(WineVariant, ADroppedFileThatIsNoVariantIsRefusedBeforeTheConsole) {
  ScratchFolder scratch;
  const fs::path bad = scratch / "v07.toml";
  std::ofstream(bad) << "id = \"v07\"\n";
  // Told as the program's other refusals before the console, by a plain
  // write of the text: lines end in LF.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{bad.string()},
       "magcircuit: '" + bad.string() + "' is not a variant file: the key \"title\" is missing\n"},
      {{"--variant", "NUL"}, "magcircuit: cannot read the variant 'NUL': not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const PipeRun run = runUnderWine(c.args);
    EXPECT_EQ(run.status, ExitStatus::exitedWith(2)) << run.out << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

TEST(WineVariant, CheckHoldsATableAgainstAFolderOfVariants) {
  const std::string table =
      (kSource / "tests" / "e2e" / "tables" / "program" / "space-in-row-five.csv").string();
  const PipeRun run =
      runUnderWine({"--check", "--variants", (kSource / "examples" / "variants").string(), table});
  EXPECT_EQ(run.status, ExitStatus::exitedWith(1)) << run.out << run.err;
  EXPECT_NE(run.out.find("; consistent; no variant: the file names none\r\n"), std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace magcircuit::e2e
