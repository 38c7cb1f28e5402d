// SPDX-License-Identifier: MIT
// A started program's home folder is the test's scratch folder, never the
// home folder of whoever runs the tests: whatever it writes there (report
// files into Documents, a browser's or Wine's settings) stays out of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace magcircuit::e2e {
namespace {

// The child's HOME, XDG_DOCUMENTS_DIR and XDG_CONFIG_HOME, and whether
// Documents exists, one per line.
std::vector<std::string> childFolders() {
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c",
                  "printf '%s\\n' \"$HOME\" \"$XDG_DOCUMENTS_DIR\" \"$XDG_CONFIG_HOME\"; "
                  "if [ -d \"$XDG_DOCUMENTS_DIR\" ]; then echo present; else echo missing; fi"};
  const PipeRun run = runWithoutTerminal(options);
  EXPECT_EQ(run.status, ExitStatus::exitedWith(0)) << run.err;
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ScratchHome, ProgramsGetAHomeFolderOfTheTestsOwnWithDocumentsInIt) {
  const std::vector<std::string> folders = childFolders();
  ASSERT_EQ(folders.size(), 4u);
  const std::string& home = folders[0];
  const char* realHome = std::getenv("HOME");
  EXPECT_NE(home, realHome ? realHome : "") << "the child got the real home folder";
  EXPECT_NE(home.find("/magcircuit-e2e-home."), std::string::npos) << home;
  EXPECT_EQ(folders[1], home + "/Documents");
  EXPECT_EQ(folders[2], home + "/.config");
  EXPECT_EQ(folders[3], "present") << "Documents is not made";
}

TEST(ScratchHome, EveryProgramOfOneTestGetsTheSameScratchHome) {
  const std::vector<std::string> first = childFolders();
  const std::vector<std::string> second = childFolders();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace magcircuit::e2e
