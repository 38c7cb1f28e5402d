// SPDX-License-Identifier: MIT
// magcircuit.exe's report files under Wine: a device's name and two names
// of one file (Windows folds case) are refused before the screen, a
// Cyrillic name is kept as it is, and a run started as by a double click
// leaves nothing in Documents when it ends before there is anything to
// keep.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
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

// The screen's rows from `first` on, joined: Wine's console wraps a long
// message over several rows.
std::string screenText(const PtyProgram& program) {
  std::string text;
  for (int row = 1; row <= program.screen().rows(); ++row) text += program.rowText(row);
  return text;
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

TEST(WineReportFiles, TheNullDeviceIsRefused) {
  for (const char* name : {"NUL", "nul.txt", "CON", "COM1.csv", "CONOUT$"}) {
    SCOPED_TRACE(name);
    PtyProgram program(underWine({"--report", name}));
    expectRefused(program, "it is a device");
  }
}

// Where Windows folds case, "R.txt" and "r.txt" are one file: the table
// would overwrite the report after every row.
TEST(WineReportFiles, TwoNamesOfOneFileAreRefused) {
  ScratchFolder folder;
  PtyProgram program(
      underWine({"--report", onDriveZ(folder / "R.txt"), "--csv", onDriveZ(folder / "r.txt")}));
  expectRefused(program, "it is the same file as");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{}) << "a refused start leaves nothing";
}

// The command line reaches the program in UTF-8 (its manifest asks for the
// UTF-8 code page): a Cyrillic name is the file's name, not question marks.
TEST(WineReportFiles, ACyrillicNameIsTheFilesName) {
  ScratchFolder folder;
  PtyProgram program(underWine({"--report", onDriveZ(folder / "отчёт.txt")}));
  ASSERT_TRUE(program.waitForText(kEntryRow, std::string(kEntryMarker), kWineStart))
      << program.dump();
  program.send(keys::F10);
  ASSERT_TRUE(program.waitForScreenText(kMenuTitle, kWineStep)) << program.dump();
  program.send(keys::Enter);
  ASSERT_TRUE(program.waitForScreenText(kAnyKey, kWineStep)) << program.dump();
  program.send(" ");
  EXPECT_EQ(program.waitExit(kWineStep), ExitStatus::exitedWith(0)) << program.dump();
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    made.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(made, std::vector<std::string>{"отчёт.txt"});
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
