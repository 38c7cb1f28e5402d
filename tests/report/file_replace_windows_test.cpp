// SPDX-License-Identifier: MIT
// Report files the Windows way, in a scratch folder: the temporary file
// beside the target is one of the program's own, never a file of the
// user's that happens to have the name; device names, a file's streams and
// folders take no report, and two spellings of one file are refused.
#ifdef _WIN32
#include <windows.h>
//
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "report/file_replace.h"
#include "report/report_files.h"
#include "report/report_target.h"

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
  // The long form, which also takes what is deeper than the short one.
  static fs::path longForm(const fs::path& path) {
    return fs::path(L"\\\\?\\" + fs::absolute(path).wstring());
  }
  // A name in the folder, in UTF-8 as the program takes names.
  std::string path(const char* name) const {
    const std::u8string text = (folder / "").u8string();
    return std::string(text.begin(), text.end()) + name;
  }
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

TEST_F(WindowsScratch, DeviceNamesStreamsAndFoldersAreRefused) {
  fs::create_directory(folder / "sub");
  std::ofstream(folder / "a.txt", std::ios::binary) << "kept";
  const std::string device = "it is a device";
  const std::string stream = "a ':' after the drive names a stream of another file";
  // Every name in the scratch folder, so that a name wrongly taken makes its
  // file there.
  const std::pair<std::string, std::string> cases[] = {
      {path("NUL"), device},
      {path("nul.txt"), device},
      {path("CON"), device},
      {path("LPT9.csv"), device},
      {path("CONIN$"), device},
      {path("COM1 .txt"), device},  // the blanks before the extension do not count
      {path("COM\u00b9"), device},  // COM¹
      {path("lpt\u00b3.txt"), device},
      {path("COM\u00b2.tar.gz"), device},
      {path("sub"), "it is a folder"},
      {path("a.txt:notes"), stream},
      {path("a.txt::$DATA"), stream},
      {path("NUL:"), stream},
      {"\\\\?\\" + path("a.txt:notes"), stream},
  };

  for (const auto& [name, reason] : cases) {
    ReportFiles files;
    files.add(name, size);
    EXPECT_EQ(files.create(RunLog{}), "cannot create the report file '" + name + "': " + reason);
  }
  EXPECT_EQ(contentsOf(folder / "a.txt"), "kept") << "no stream was written into it";
  // Names that only begin like a device's, COM0 and LPT0 (ordinary files
  // by the system's naming rules), and a name with its drive.
  ReportFiles ordinary;
  for (const char* name : {"COM10.txt", "console.txt", "com0.txt", "LPT0.csv", "COM\u00b94.txt"}) {
    ordinary.add(path(name), size);
  }
  ASSERT_EQ(path("x").substr(1, 2), ":\\") << "the scratch folder has its drive";
  EXPECT_EQ(ordinary.create(RunLog{}), std::nullopt);
  for (const char* name : {"COM10.txt", "console.txt", "com0.txt", "LPT0.csv"}) {
    EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
  }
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

// Whichever rename of a start fails, every file is the same file with the
// same contents and time, and no name is left behind; with none failing
// the start succeeds.
TEST_F(WindowsScratch, ARenameThatFailsAtAnyStepLeavesEveryFileAsItWas) {
  const std::vector<std::string> existing = {path("old.txt"), path("old.csv")};
  struct State {
    std::optional<FileIdentity> identity;
    fs::file_time_type written;
    std::string contents;
    bool operator==(const State&) const = default;
  };
  const auto stateOf = [](const std::string& file) {
    return State{identityOf(file), fs::last_write_time(file), contentsOf(file)};
  };
  std::vector<State> before;
  for (const std::string& file : existing) {
    std::ofstream(file, std::ios::binary) << "earlier " << file;
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(240));
    before.push_back(stateOf(file));
  }
  int refused = 0;
  for (int k = 1; k < 50; ++k) {
    ReportFiles files;
    files.add(path("old.txt"), size);
    files.add(path("new.txt"), size);
    files.add(path("old.csv"), size);
    failRenameForTesting(k, ERROR_ACCESS_DENIED);
    const std::optional<std::string> refusal = files.create(RunLog{});
    failRenameForTesting(0, 0);
    if (!refusal) break;
    ++refused;
    for (std::size_t n = 0; n < existing.size(); ++n) {
      EXPECT_TRUE(stateOf(existing[n]) == before[n]) << existing[n] << " after fault " << k;
    }
    EXPECT_EQ(fileCount(), 2) << "after fault " << k;
  }
  // One new name, and each replaced file moved aside and replaced.
  EXPECT_EQ(refused, 5);
  EXPECT_EQ(contentsOf(folder / "old.txt"), "0");
  EXPECT_EQ(fileCount(), 3);
}

// A path longer than the short form takes, named from the current folder
// with both kinds of separator: the file and its temporary beside it go
// through the long form, which must be made whole (Wine, unlike Windows,
// takes long paths in the short form too, but no relative long form).
TEST_F(WindowsScratch, APathLongerThanTheShortFormTakesAReport) {
  fs::path deep = folder;
  std::string file;
  for (int n = 0; n < 3; ++n) {
    deep /= std::string(100, 'f');
    file += std::string(100, 'f') + (n == 0 ? "/" : "\\");
    ASSERT_TRUE(fs::create_directory(longForm(deep)));
  }
  file += "work.txt";
  ASSERT_GT((folder.string() + file).size(), static_cast<std::size_t>(MAX_PATH));
  struct InFolder {
    fs::path before = fs::current_path();
    ~InFolder() { fs::current_path(before); }
  } inFolder;
  fs::current_path(folder);
  ReportFiles files;
  files.add(file, size);
  ASSERT_EQ(files.create(RunLog{}), std::nullopt);
  RunLog log;
  log.calculations.emplace_back();
  files.write(log);
  files.finish();
  EXPECT_TRUE(files.failures().empty()) << files.failures().front();
  EXPECT_EQ(contentsOf(longForm(deep / "work.txt")), "1");
  // What the short form cannot reach is removed here, deepest first.
  EXPECT_TRUE(::DeleteFileW(longForm(deep / "work.txt").c_str()));
  for (; deep != folder; deep = deep.parent_path()) {
    EXPECT_TRUE(::RemoveDirectoryW(longForm(deep).c_str())) << deep.string();
  }
}

}  // namespace
}  // namespace magcircuit
#endif
