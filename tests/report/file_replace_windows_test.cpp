// SPDX-License-Identifier: MIT
// Report files the Windows way, in a scratch folder: the temporary file
// beside the target is one of the program's own, never a file of the
// user's that happens to have the name; device names and folders take no
// report, and two spellings of one file are refused.
#ifdef _WIN32
#include <windows.h>
//
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "report/file_replace.h"
#include "report/report_files.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of the test's own: the process and the moment in its name.
class WindowsScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        fs::temp_directory_path() / ("magcircuit-test-" + std::to_string(::GetCurrentProcessId()) +
                                     "-" + std::to_string(::GetTickCount64()));
    ASSERT_TRUE(fs::create_directory(folder));
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string path(const char* name) const { return (folder / name).string(); }
  int fileCount() const {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
    return files;
  }
  fs::path folder;
};

std::string logSize(const RunLog& log) {
  return std::to_string(log.calculations.size());
}
const ReportLayout size{logSize, nullptr, nullptr};

TEST_F(WindowsScratch, AFileNamedLikeTheTemporaryOneIsLeftAlone) {
  std::ofstream(folder / "work.txt.new", std::ios::binary) << "the user's own file";
  const std::string target = path("work.txt");
  EXPECT_EQ(replaceFile(target, "first\n"), std::nullopt);
  EXPECT_EQ(replaceFile(target, "second\n"), std::nullopt);
  EXPECT_EQ(contentsOf(folder / "work.txt"), "second\n");
  EXPECT_EQ(contentsOf(folder / "work.txt.new"), "the user's own file");
  EXPECT_EQ(fileCount(), 2) << "no temporary file stays behind";
}

TEST_F(WindowsScratch, DeviceNamesAndFoldersAreRefused) {
  fs::create_directory(folder / "sub");
  const std::pair<std::string, std::string> cases[] = {
      {"NUL", "it is a device"},       {"nul.txt", "it is a device"},
      {path("CON"), "it is a device"}, {"LPT9.csv", "it is a device"},
      {"CONIN$", "it is a device"},    {path("sub"), "it is a folder"},
  };
  for (const auto& [name, reason] : cases) {
    ReportFiles files;
    files.add(name, size);
    EXPECT_EQ(files.create(RunLog{}), "cannot create the report file '" + name + "': " + reason);
  }
  ReportFiles ordinary;
  ordinary.add(path("COM10.txt"), size);
  ordinary.add(path("console.txt"), size);
  EXPECT_EQ(ordinary.create(RunLog{}), std::nullopt) << "names that only begin like a device's";
}

TEST_F(WindowsScratch, TwoSpellingsOfOneFileAreRefused) {
  std::ofstream(folder / "Work.txt", std::ios::binary) << "kept";
  ReportFiles files;
  files.add(path("Work.txt"), size);
  files.add(path("WORK.TXT"), size);
  EXPECT_EQ(files.create(RunLog{}), "cannot create the report file '" + path("WORK.TXT") +
                                        "': it is the same file as '" + path("Work.txt") + "'");
  EXPECT_EQ(contentsOf(folder / "Work.txt"), "kept");
}

}  // namespace
}  // namespace magcircuit
#endif
