// SPDX-License-Identifier: MIT
// Report files written whole into a scratch folder: created at the start,
// rewritten after every change, a failure kept for the end. The Unix way of
// writing them (the system's reasons and permissions checked here); the
// Windows build has a way of its own.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "report/file_replace.h"
#include "report/report_files.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "magcircuit-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder = name;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string path(const char* name) const { return (folder / name).string(); }
  static std::string contentsOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every name in the folder: no temporary file may stay behind.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path folder;
};

TEST_F(ScratchFolder, ReplaceFileWritesWholeAndLeavesNothingElse) {
  const std::string file = path("work.txt");
  EXPECT_EQ(replaceFile(file, "first\n"), std::nullopt);
  EXPECT_EQ(contentsOf(file), "first\n");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  EXPECT_EQ(replaceFile(file, "second, longer\n"), std::nullopt);
  EXPECT_EQ(contentsOf(file), "second, longer\n");
  EXPECT_EQ(replaceFile(file, ""), std::nullopt);
  EXPECT_EQ(contentsOf(file), "");
  // A file the user had set apart keeps its permissions.
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(names(), std::vector<std::string>{"work.txt"});
}

TEST_F(ScratchFolder, ReplaceFileTellsWhyItCannot) {
  EXPECT_EQ(replaceFile(path("missing/work.txt"), "x"), "No such file or directory");
  fs::create_directory(folder / "taken");
  fs::create_directory(folder / "taken" / "inside");
  EXPECT_EQ(replaceFile(path("taken"), "x"), "Is a directory");
  EXPECT_EQ(names(), std::vector<std::string>{"taken"});
}

std::string logSize(const RunLog& log) {
  return std::to_string(log.calculations.size()) + "\n";
}
std::string logState(const RunLog& log) {
  return log.closed ? "closed\n" : "open\n";
}

TEST_F(ScratchFolder, ReportFilesFollowTheLogAndKeepTheFirstFailure) {
  fs::create_directory(folder / "sub");
  ReportFiles files;
  files.add(path("size.txt"), logSize);
  files.add(path("sub/state.txt"), logState);
  RunLog log;
  ASSERT_EQ(files.create(log), std::nullopt);
  EXPECT_EQ(contentsOf(path("size.txt")), "0\n");
  EXPECT_EQ(contentsOf(path("sub/state.txt")), "open\n");

  log.calculations.emplace_back();
  files.write(log);
  EXPECT_EQ(contentsOf(path("size.txt")), "1\n");
  EXPECT_TRUE(files.failures().empty());

  // The folder goes away mid-run: the other file is still written, and the
  // failure waits for the end.
  fs::remove_all(folder / "sub");
  log.calculations.emplace_back();
  files.write(log);
  log.closed = true;
  files.write(log);
  EXPECT_EQ(contentsOf(path("size.txt")), "2\n");
  EXPECT_EQ(files.failures(),
            std::vector<std::string>{"'" + path("sub/state.txt") + "': No such file or directory"});
}

TEST_F(ScratchFolder, ReportFilesNameTheFirstThatCannotBeCreated) {
  ReportFiles files;
  files.add(path("size.txt"), logSize);
  files.add(path("none/state.txt"), logState);
  EXPECT_EQ(files.create(RunLog{}), "'" + path("none/state.txt") + "': No such file or directory");
}

// The program refuses to start then, so the files it could write are put
// back as they were: an earlier run's report keeps its work, a new file
// does not stay behind.
TEST_F(ScratchFolder, ARefusedStartLeavesEveryFileAsItWas) {
  ASSERT_EQ(replaceFile(path("old.txt"), "the work of an earlier run\n"), std::nullopt);
  ReportFiles files;
  files.add(path("old.txt"), logSize);
  files.add(path("new.txt"), logState);
  files.add(path("none/state.txt"), logState);
  EXPECT_NE(files.create(RunLog{}), std::nullopt);
  EXPECT_EQ(contentsOf(path("old.txt")), "the work of an earlier run\n");
  EXPECT_EQ(names(), std::vector<std::string>{"old.txt"});
}

}  // namespace
}  // namespace magcircuit
#endif
