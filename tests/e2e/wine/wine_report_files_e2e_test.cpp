// SPDX-License-Identifier: MIT
// magcircuit.exe's report files under Wine: a device's name, a file's
// stream, two names of one file (Windows folds case) and a read-only file
// to replace are refused before the screen, ordinary names (Cyrillic, COM0) are the files' names,
// and a run started as by a double click leaves nothing in Documents when it ends before there is
// anything to keep.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/harness/scratch_folder.h"
#include "e2e/program_screens.h"

#ifndef MAGCIRCUIT_WINDOWS_EXE
#error "the Wine tests need MAGCIRCUIT_WINDOWS_EXE"
#endif

namespace magcircuit::e2e {
namespace {

namespace fs = std::filesystem;

// Wine takes a few seconds to start a program, more in a fresh prefix.
constexpr Ms kWineStart{60000};
constexpr Ms kWineStep{30000};
constexpr std::string_view kAnyKey = "Нажмите любую клавишу";

RunOptions underWine(std::vector<std::string> args = {}) {
  RunOptions options = RunOptions().withEnv("MAGCIRCUIT_LEGACY_CONSOLE", "1");
  options.program = MAGCIRCUIT_WINE_RUN;
  options.args = {MAGCIRCUIT_WINDOWS_EXE};
  options.args.insert(options.args.end(), args.begin(), args.end());
  return options;
}

// A Unix path as Wine's drive Z: names it.
std::string onDriveZ(const fs::path& path) {
  return "Z:" + path.string();
}

// The screen's rows without their trailing blanks, joined by one blank:
// a long message is broken over several rows at its blanks.
std::string screenText(const PtyProgram& program) {
  std::string text;
  for (int row = 1; row <= program.screen().rows(); ++row) {
    std::string line = program.rowText(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) continue;
    text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

// The names in the folder, sorted.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The program told the refusal in its console and waits for a key, as it
// does in a console of its own; the key ends it with status 2.
void expectRefused(PtyProgram& program, std::string_view reason) {
  ASSERT_TRUE(program.waitForScreenText(kAnyKey, kWineStart)) << program.dump();
  const std::string text = screenText(program);
  EXPECT_NE(text.find("cannot create the report file"), std::string::npos) << program.dump();
  EXPECT_NE(text.find(reason), std::string::npos) << program.dump();
  EXPECT_EQ(text.find(kInputTitle), std::string::npos) << "the screen was shown";
  program.send(" ");
  EXPECT_EQ(program.waitExit(kWineStep), ExitStatus::exitedWith(2)) << program.dump();
}

// Devices by any of their names, and a file's alternate data stream.
TEST(WineReportFiles, DevicesAndStreamsAreRefused) {
  ScratchFolder folder;
  // Every name in the scratch folder, so that a name wrongly taken makes
  // its file there.
  const auto in = [&folder](const char* name) { return onDriveZ(folder / name); };
  const std::pair<std::string, std::string_view> cases[] = {
      {in("NUL"), "it is a device"},
      {in("nul.txt"), "it is a device"},
      {in("CON"), "it is a device"},
      {in("COM1.csv"), "it is a device"},
      {in("CONOUT$"), "it is a device"},
      {in("COM¹.txt"), "it is a device"},
      {in("lpt³"), "it is a device"},
      {in("a.txt:notes"), "names a stream of another file"},
      {in("a.txt::$DATA"), "names a stream of another file"},
  };

  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    PtyProgram program(underWine({"--report", name}));
    expectRefused(program, reason);
  }
  EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{}) << "a refused start leaves nothing";
}

// Where Windows folds case, "R.txt" and "r.txt" are one file: the table
// would overwrite the report after every row.
TEST(WineReportFiles, TwoNamesOfOneFileAreRefused) {
  ScratchFolder folder;
  // A folder whose name puts the console's 80th column inside a path.
  const fs::path work = folder / "work";
  fs::create_directory(work);
  const std::string report = onDriveZ(work / "R.txt");
  const std::string table = onDriveZ(work / "r.txt");
  PtyProgram program(underWine({"--report", report, "--csv", table}));
  // The whole message, broken only at its blanks to fit the 80 columns.
  expectRefused(program, "cannot create the report file '" + table + "': it is the same file as '" +
                             report + "'");
  EXPECT_EQ(filesIn(work), std::vector<std::string>{}) << "a refused start leaves nothing";
}

// A read-only second file is refused before anything is written: the
// first, an earlier run's, is the same file with the same contents and
// time, and no temporary stays.
TEST(WineReportFiles, AReadOnlySecondFileLeavesTheFirstAsItWas) {
  ScratchFolder folder;
  const fs::path own = folder / "own.txt";
  const fs::path locked = folder / "reg.csv";
  std::ofstream(own, std::ios::binary) << "an earlier run's work\n";
  std::ofstream(locked, std::ios::binary) << "a table marked read-only\n";
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct stat before {};
  ASSERT_EQ(::stat(own.c_str(), &before), 0);
  PtyProgram program(underWine({"--report", onDriveZ(own), "--csv", onDriveZ(locked)}));
  expectRefused(program, "it is read-only");
  struct stat after {};
  ASSERT_EQ(::stat(own.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  std::ifstream in(own, std::ios::binary);
  const std::string contents((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, "an earlier run's work\n");
  EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"own.txt", "reg.csv"}));
}

// Names that are files: a Cyrillic one (the command line reaches the
// program in UTF-8, as its manifest asks), COM0 and LPT0 (not devices by
// the system's naming rules), each with its drive.
TEST(WineReportFiles, OrdinaryNamesAreTheFilesNames) {
  ScratchFolder folder;
  PtyProgram program(
      underWine({"--report", onDriveZ(folder / "отчёт.txt"), "--csv", onDriveZ(folder / "com0.csv"),
                 "--html", onDriveZ(folder / "LPT0.html")}));
  ASSERT_TRUE(program.waitForText(kEntryRow, std::string(kEntryMarker), kWineStart))
      << program.dump();
  program.send(keys::F10);
  ASSERT_TRUE(program.waitForScreenText(kMenuTitle, kWineStep)) << program.dump();
  program.send(keys::Enter);
  ASSERT_TRUE(program.waitForScreenText(kAnyKey, kWineStep)) << program.dump();
  program.send(" ");
  EXPECT_EQ(program.waitExit(kWineStep), ExitStatus::exitedWith(0)) << program.dump();
  EXPECT_EQ(filesIn(folder.path()),
            (std::vector<std::string>{"LPT0.html", "com0.csv", "отчёт.txt"}));
}

// Wine's Documents folder, as the program sees it, on this side: the
// runner script says where it keeps it.
fs::path winesDocuments() {
  const std::string command = std::string(MAGCIRCUIT_WINE_RUN) + " --documents";
  FILE* answer = ::popen(command.c_str(), "r");
  if (answer == nullptr) return {};
  char line[4096] = {};
  const bool read = std::fgets(line, sizeof line, answer) != nullptr;
  ::pclose(answer);
  std::string folder = read ? line : "";
  if (!folder.empty() && folder.back() == '\n') folder.pop_back();
  return folder;
}

std::vector<std::string> reportFilesIn(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("magcircuit-")) found.push_back(name);
  }
  return found;
}

TEST(WineReportFiles, ARunEndedAtTheFirstEntryLeavesDocumentsAsItWas) {
  PtyProgram program(underWine());
  ASSERT_TRUE(program.waitForText(kEntryRow, std::string(kEntryMarker), kWineStart))
      << program.dump();
  const fs::path documents = winesDocuments();
  ASSERT_TRUE(fs::is_directory(documents)) << documents;
  const std::vector<std::string> before = reportFilesIn(documents);
  program.send("100");
  ASSERT_TRUE(program.waitForText(kEntryRow, "100▄", kWineStep)) << program.dump();
  program.send(keys::F10);
  ASSERT_TRUE(program.waitForScreenText(kMenuTitle, kWineStep)) << program.dump();
  program.send(keys::Enter);
  ASSERT_TRUE(program.waitForScreenText(kAnyKey, kWineStep)) << program.dump();
  EXPECT_FALSE(program.screen().find("Отчет:")) << "no files to name" << program.dump();
  program.send(" ");
  EXPECT_EQ(program.waitExit(kWineStep), ExitStatus::exitedWith(0)) << program.dump();
  EXPECT_EQ(reportFilesIn(documents), before);
}

}  // namespace
}  // namespace magcircuit::e2e
