// SPDX-License-Identifier: MIT
// Terminals that lack something the program needs: no alternate screen, no
// cursor addressing, not the program's controlling terminal, too small.
#include <signal.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "e2e/program_screens.h"
#include "support/case_names.h"

namespace magcircuit::e2e {
namespace {

using test::PrintTo;

// ---------------------------------------------------------------------------
// A terminal without an alternate screen (GNU screen with altscreen off)

// The program's output as such a terminal takes it: the switches ignored.
std::string ignoringAltScreen(std::string bytes) {
  for (std::string_view mode :
       {"\x1b[?1049h", "\x1b[?1049l", "\x1b[?1047h", "\x1b[?1047l", "\x1b[?47h", "\x1b[?47l"}) {
    for (std::size_t at = bytes.find(mode); at != std::string::npos; at = bytes.find(mode, at)) {
      bytes.erase(at, mode.size());
    }
  }
  return bytes;
}

// The cells that still show the program's colours once it has given the
// terminal back, on a terminal that ignores the alternate screen.
int programCellsLeft(const std::string& output) {
  TermScreen screen(80, 25);
  screen.feed(ignoringAltScreen(output));
  int left = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (screen.cellAt(row, col).bg != kDefaultColour) ++left;
    }
  }
  return left;
}

struct WayOut {
  std::string name;
  std::function<void(PtyProgram&)> take;
  ExitStatus status;
};

const WayOut kWaysOut[] = {
    {"Finish",
     [](PtyProgram& p) {
       p.send(keys::F10);
       ASSERT_TRUE(p.waitForScreenText(kFinishItem)) << p.dump();
       p.send(keys::Enter);
     },
     ExitStatus::exitedWith(0)},
    {"CtrlC", [](PtyProgram& p) { p.send(keys::CtrlC); }, ExitStatus::killedBy(SIGINT)},
    {"Sigterm", [](PtyProgram& p) { p.kill(SIGTERM); }, ExitStatus::killedBy(SIGTERM)},
    {"Segv", [](PtyProgram& p) { p.kill(SIGSEGV); }, ExitStatus::killedBy(SIGSEGV)},
};

class WithoutAltScreen : public EndsByFatalSignals<WayOut> {};

TEST_P(WithoutAltScreen, EveryWayOutClearsTheProgramsScreenInDefaultColours) {
  PtyProgram p;
  ASSERT_TRUE(waitsForEntry(p));
  ASSERT_GT(programCellsLeft(p.rawOutput()), 1000) << "the program's screen is drawn";
  GetParam().take(p);
  EXPECT_EQ(p.waitExit(), GetParam().status) << p.dump();
  EXPECT_EQ(programCellsLeft(p.rawOutput()), 0);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, WithoutAltScreen, ::testing::ValuesIn(kWaysOut),
                         test::CaseName());

TEST(WithoutAltScreen, CtrlZClearsTheProgramsScreenWhileItIsStopped) {
  RunOptions shell;
  shell.program = "/bin/sh";
  // -m: the program runs as a job of its own, so Ctrl+Z really stops it.
  shell.args = {"-m", "-c", "\"$1\"; read line", "sh", MAGCIRCUIT_BINARY};
  PtyProgram p(shell);
  ASSERT_TRUE(waitsForEntry(p));
  const pid_t program = childOf(p.pid());
  ASSERT_GT(program, 0);
  p.send(keys::CtrlZ);
  ASSERT_TRUE(p.waitUntil([&](const TermScreen&) { return processState(program) == 'T'; }));
  p.settle();
  EXPECT_EQ(programCellsLeft(p.rawOutput()), 0);
  ::kill(program, SIGKILL);
}

// ---------------------------------------------------------------------------
// Terminal types that cannot place the cursor

// Nothing of the screen was sent and the modes are as they were.
void expectUntouched(const PtyProgram& p) {
  EXPECT_EQ(p.rawOutput().find("\x1b["), std::string::npos) << p.rawOutput();
  EXPECT_EQ(p.termiosRestoreFault(), "");
}

TEST(TerminalType, DumbIsRefusedBeforeTheTerminalIsTouched) {
  PtyProgram p(RunOptions().withTerm("dumb").withStderrCaptured());
  EXPECT_EQ(p.waitExit(), ExitStatus::exitedWith(1)) << p.dump();
  EXPECT_NE(p.stderrText().find("\"dumb\" cannot place the cursor"), std::string::npos)
      << p.stderrText();
  expectUntouched(p);
}

// A description of our own, compiled into a database of its own.
std::string databaseWith(const std::string& name, const std::string& description) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("magcircuit-terminfo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path source = dir / (name + ".src");
  std::ofstream(source) << name << "|a terminal for the tests,\n\t" << description << "\n";
  const std::string command = "tic -x -o '" + dir.string() + "' '" + source.string() + "'";
  return std::system(command.c_str()) == 0 ? dir.string() : std::string();
}

TEST(TerminalType, ADescriptionWithoutCursorAddressingIsRefused) {
  const std::string database = databaseWith("nocup", "cols#80, lines#25, cr=\\r, clear=\\E[2J,");
  ASSERT_FALSE(database.empty());
  PtyProgram p(RunOptions().withTerm("nocup").withEnv("TERMINFO", database).withStderrCaptured());
  EXPECT_EQ(p.waitExit(), ExitStatus::exitedWith(1)) << p.dump();
  EXPECT_NE(p.stderrText().find("\"nocup\" cannot place the cursor"), std::string::npos)
      << p.stderrText();
  expectUntouched(p);
  std::filesystem::remove_all(database);
}

TEST(TerminalType, OneTheDatabaseDoesNotKnowIsTakenAsBefore) {
  PtyProgram p(RunOptions().withTerm("no-such-terminal-type"));
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  p.kill(SIGTERM);
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_EQ(p.terminalRestoreFault(), "");
}

// ---------------------------------------------------------------------------
// Started without the terminal as its controlling terminal

TEST(ControllingTerminal, WithoutItTheProgramIsRefusedBeforeTheTerminalIsTouched) {
  RunOptions options = RunOptions().withStderrCaptured();
  options.program = "/usr/bin/setsid";
  options.args = {"-w", MAGCIRCUIT_BINARY};
  PtyProgram p(options);
  EXPECT_EQ(p.waitExit(), ExitStatus::exitedWith(1)) << p.dump();
  EXPECT_NE(p.stderrText().find("not the program's controlling terminal"), std::string::npos)
      << p.stderrText();
  expectUntouched(p);
}

// ---------------------------------------------------------------------------
// Too small

TEST(TerminalSize, TheTooSmallMessageSaysHowToLeaveAndCtrlCLeaves) {
  PtyProgram p(RunOptions().withSize(60, 20));
  ASSERT_TRUE(p.waitForScreenText("60 x 20")) << p.dump();
  EXPECT_TRUE(p.waitForScreenText("Ctrl+C to leave")) << p.dump();
  EXPECT_TRUE(p.screen().find("Ctrl+C, чтобы выйти")) << p.dump();
  p.send(keys::CtrlC);
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(SIGINT)) << p.dump();
  EXPECT_EQ(p.terminalRestoreFault(), "");
}

}  // namespace
}  // namespace magcircuit::e2e
