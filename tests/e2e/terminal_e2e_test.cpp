// SPDX-License-Identifier: MIT
// The terminal layer in a real pseudo-terminal: how the screen is placed on
// terminals of other sizes, what other locales and terminals get, the
// bell, and how every kind of end and a suspension give the terminal back.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/program_screens.h"
#include "support/case_names.h"

namespace magcircuit::e2e {
namespace {

using test::PrintTo;

// ---------------------------------------------------------------------------
// Sizes

TEST(TerminalSize, ALargerTerminalShowsTheScreenCentredOnBlack) {
  PtyProgram p(RunOptions().withSize(100, 30));
  ASSERT_TRUE(showsTitleAt(p, 3, 11));
  std::string where;
  EXPECT_TRUE(p.screen().rowAttrIs(3, 11, 22, kGreenOnBlack, &where)) << where;
  EXPECT_TRUE(p.screen().rowAttrIs(4, 11, 90, kWhiteOnBlue, &where)) << where;
  EXPECT_TRUE(p.screen().rowAttrIs(26, 11, 90, kWhiteOnBlue, &where)) << where;
  // Around it: blank, black.
  for (int row : {1, 2, 28, 30}) {
    EXPECT_EQ(p.rowText(row), std::string(100, ' ')) << row;
    EXPECT_TRUE(p.screen().rowAttrIs(row, 1, 100, kGreyOnBlack, &where)) << where;
  }
  for (int row = 3; row <= 27; ++row) {
    EXPECT_EQ(p.rowText(row, 1, 10), std::string(10, ' ')) << row;
    EXPECT_EQ(p.rowText(row, 91, 100), std::string(10, ' ')) << row;
    EXPECT_EQ(p.cellAt(row, 10).bg, 0) << row;
    EXPECT_EQ(p.cellAt(row, 91).bg, 0) << row;
  }
}

TEST(TerminalSize, TooSmallShowsWhatIsNeededAndTheScreenReturnsWhenEnlarged) {
  PtyProgram p(RunOptions().withSize(70, 20));
  ASSERT_TRUE(p.waitForScreenText("70 x 20")) << p.dump();
  ASSERT_TRUE(p.waitForScreenText("80 x 23")) << p.dump();
  EXPECT_TRUE(p.waitForScreenText("Увеличьте")) << p.dump();
  // Typed at a screen that cannot be seen: dropped.
  p.send("123");
  p.settle();
  p.resize(80, 25);
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  EXPECT_FALSE(p.screen().find("123")) << p.dump();
  EXPECT_FALSE(p.screen().find("80 x 23")) << p.dump();
  // Repainted whole: every cell in the program's colours.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_GE(p.cellAt(row, col).attr(), 0) << row << "," << col << p.screen().dumpAttrs();
    }
  }
  // And keys count again.
  p.send("45");
  EXPECT_TRUE(p.waitForScreenText("45")) << p.dump();
}

TEST(TerminalSize, ShrinkingBelowTheScreenShowsTheMessageAndGrowingBringsItBack) {
  PtyProgram p(RunOptions().withSize(80, 25));
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  p.resize(79, 25);
  ASSERT_TRUE(p.waitForScreenText("79 x 25")) << p.dump();
  p.resize(90, 27);
  ASSERT_TRUE(showsTitleAt(p, 2, 6));
  EXPECT_FALSE(p.screen().find("79 x 25")) << p.dump();
}

// ---------------------------------------------------------------------------
// Other terminals and locales

// A DEC VT terminal type has no UTF-8: in the C locale it gets ASCII.
RunOptions cLocaleOnVt220() {
  return RunOptions().withTerm("vt220").withEnv("LANG", "C").withEnv("LC_ALL", "C");
}

TEST(TerminalCharset, ATerminalWithoutUtf8GetsPlainStandIns) {
  PtyProgram p(cLocaleOnVt220());
  ASSERT_TRUE(p.waitForText(1, "F10-VYHOD")) << p.dump();
  p.settle();
  EXPECT_EQ(p.rowText(1, 1, 12), "  F1-POMOS' ");
  for (char c : p.rawOutput()) {
    ASSERT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << "a byte outside ASCII was sent";
  }
  p.kill(SIGTERM);
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_EQ(p.terminalRestoreFault(), "");
}

TEST(TerminalCharset, TheCreditLineEndsInANewlineWithoutUtf8) {
  PtyProgram p(cLocaleOnVt220());
  ASSERT_TRUE(p.waitForText(1, "F10-VYHOD")) << p.dump();
  p.settle();
  ASSERT_TRUE(opens(p, keys::F10, "Zakoncit'"));
  p.send(keys::Enter);
  EXPECT_EQ(p.waitExit(), ExitStatus::exitedWith(0)) << p.dump();
  const std::string& out = p.rawOutput();
  const std::string credit = "Razrabotciki magcircuit.";
  const std::size_t at = out.rfind(credit);
  ASSERT_NE(at, std::string::npos) << p.dump();
  EXPECT_EQ(out.substr(at + credit.size()), "\r\n") << "the line ends in a newline, no glyph";
}

// The C and POSIX locales (LANG unset, as over ssh and in containers) are
// taken as UTF-8 on a terminal that has it.
class PlainLocale : public ::testing::TestWithParam<const char*> {};

TEST_P(PlainLocale, IsTakenAsUtf8) {
  PtyProgram p(RunOptions().withEnv("LC_ALL", GetParam()).withEnv("LANG", GetParam()));
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  EXPECT_EQ(p.rowText(1, 1, 12), kHelpKeyLabel);
  p.send("12");
  EXPECT_TRUE(p.waitForText(kEntryRow, "12" + std::string(kEntryMarker))) << p.dump();
  p.kill(SIGTERM);
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_EQ(p.terminalRestoreFault(), "");
}

INSTANTIATE_TEST_SUITE_P(Locales, PlainLocale, ::testing::Values("C", "POSIX"),
                         [](const auto& info) { return std::string(info.param); });

class LinuxConsole : public ::testing::TestWithParam<const char*> {};

TEST_P(LinuxConsole, GetsItsSixteenColoursAndItsBellSetUp) {
  PtyProgram p(
      RunOptions().withTerm(GetParam()).withEnv("SSH_CONNECTION", "10.0.0.1 1 10.0.0.2 22"));
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  std::string where;
  EXPECT_TRUE(p.screen().rowAttrIs(1, 1, 12, kGreenOnBlack, &where)) << where;
  EXPECT_EQ(p.cellAt(2, 1).attr(), kWhiteOnBlue);  // bright white through bold
  const std::string& out = p.rawOutput();
  EXPECT_NE(out.find("\x1b[10;800]\x1b[11;247]"), std::string::npos);
  EXPECT_EQ(out.find("38;"), std::string::npos) << "no 256 or 24-bit colours";
  p.kill(SIGTERM);
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_NE(p.rawOutput().find("\x1b[10]\x1b[11]"), std::string::npos) << "bell back to normal";
  EXPECT_EQ(p.terminalRestoreFault(), "");
}

// The console's other terminal descriptions are the same console.
INSTANTIATE_TEST_SUITE_P(TerminalKinds, LinuxConsole, ::testing::Values("linux", "linux-16color"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

TEST(TerminalBell, AWrongValueRingsTheBellOncePerBeep) {
  // Away from the machine (as over SSH) the beep is the terminal's bell.
  PtyProgram p(RunOptions().withEnv("SSH_CONNECTION", "10.0.0.1 1 10.0.0.2 22"));
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  typeUpToTheFirstFlux(p);
  ASSERT_EQ(p.screen().bells(), 0);
  p.send("0");
  p.send(keys::Enter);
  ASSERT_TRUE(p.waitUntil([](const TermScreen& s) { return s.bells() >= 1; })) << p.dump();
  p.settle(Ms(400));
  EXPECT_EQ(p.screen().bells(), 1);
}

// ---------------------------------------------------------------------------
// Ends by signal: the terminal is given back, then the signal ends the program.

struct FatalSignal {
  const char* name;
  int sig;
};

class EndingSignal : public EndsByFatalSignals<FatalSignal> {};

TEST_P(EndingSignal, RestoresTheTerminalAndDiesOfTheSignal) {
  const int sig = GetParam().sig;
  PtyProgram p;
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  p.kill(sig);
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(sig));
  EXPECT_EQ(p.terminalRestoreFault(), "");
  EXPECT_FALSE(p.screen().find(kExitKeyLabel)) << p.dump();
}

// Every signal whose default action ends a process, but SIGXFSZ: the
// program ignores it, so that a write past the file-size limit fails and
// is told instead (see the report files' tests).
INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal,
    ::testing::Values(FatalSignal{"Hup", SIGHUP}, FatalSignal{"Int", SIGINT},
                      FatalSignal{"Quit", SIGQUIT}, FatalSignal{"Segv", SIGSEGV},
                      FatalSignal{"Abrt", SIGABRT}, FatalSignal{"Bus", SIGBUS},
                      FatalSignal{"Fpe", SIGFPE}, FatalSignal{"Ill", SIGILL},
                      FatalSignal{"Usr1", SIGUSR1}, FatalSignal{"Usr2", SIGUSR2},
                      FatalSignal{"Alrm", SIGALRM}, FatalSignal{"Vtalrm", SIGVTALRM},
                      FatalSignal{"Prof", SIGPROF}, FatalSignal{"Xcpu", SIGXCPU},
                      FatalSignal{"Io", SIGIO}, FatalSignal{"Pwr", SIGPWR},
                      FatalSignal{"Stkflt", SIGSTKFLT}, FatalSignal{"Sys", SIGSYS},
                      FatalSignal{"Trap", SIGTRAP}, FatalSignal{"RtMin", SIGRTMIN},
                      FatalSignal{"RtMinPlus5", SIGRTMIN + 5}, FatalSignal{"RtMax", SIGRTMAX}),
    test::CaseName());

TEST(TerminalEnd, AHangUpDuringAWindowsGrowthEndsTheProgram) {
  PtyProgram p;
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  ASSERT_TRUE(growthBegins(p, kGrowingHelp));  // the help window grows pass by pass
  ASSERT_TRUE(stillGrowing(p, kGrowingHelp));
  p.closeMaster();
  const std::optional<ExitStatus> status = p.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running after the hang-up";
  EXPECT_TRUE(*status == ExitStatus::exitedWith(1) || *status == ExitStatus::killedBy(SIGHUP))
      << *status;
}

// The shell and every other job on the terminal share its standard
// descriptors: a program that made them non-blocking would make their reads
// and writes fail, and after a kill it could not put them back.
TEST(TerminalSharing, TheStandardDescriptorsStayBlockingWhileTheProgramRuns) {
  PtyProgram p;
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  for (int fd : {0, 1, 2}) {
    const long flags = descriptorFlags(p.pid(), fd);
    ASSERT_GE(flags, 0) << fd;
    EXPECT_EQ(flags & O_NONBLOCK, 0) << "descriptor " << fd;
  }
  p.kill(SIGTERM);
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_EQ(p.terminalRestoreFault(), "");
}

// ---------------------------------------------------------------------------
// Arguments: answered without a terminal and without escape sequences.

TEST(CommandLine, HelpVersionAndAnythingElse) {
  struct Case {
    std::vector<std::string> args;
    ExitStatus status;
    std::string out;  // a part of stdout
    std::string err;  // a part of stderr
  };
  const Case cases[] = {
      {{"--help"}, ExitStatus::exitedWith(0), "Usage: magcircuit", ""},
      {{"--version"}, ExitStatus::exitedWith(0), "magcircuit 1.4\n", ""},
      {{"--colour"}, ExitStatus::exitedWith(2), "", "unknown option '--colour'"},
      {{"--help", "--version"}, ExitStatus::exitedWith(0), "Usage: magcircuit", ""},
  };
  for (const Case& c : cases) {
    const PipeRun run = runWithoutTerminal(RunOptions().withArgs(c.args));
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    if (c.out.empty()) {
      EXPECT_EQ(run.out, "");
    } else {
      EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
  }
}

// ---------------------------------------------------------------------------
// Suspension. A program whose process group has no parent in its session is
// not stopped by SIGTSTP, so it runs under a shell with job control, the way
// a user starts it.

TEST(TerminalSuspend, CtrlZGivesTheTerminalBackAndFgRepaintsTheScreen) {
  // The shell stops itself once the program is stopped, and `fg` follows
  // when the test continues the shell.
  RunOptions options =
      RunOptions().withArgs({"-c", "set -m; \"$0\"; kill -STOP $$; fg", MAGCIRCUIT_BINARY});
  options.program = "/bin/bash";
  PtyProgram p(options);
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  const pid_t program = childOf(p.pid());
  ASSERT_GT(program, 0);
  p.send("7");
  ASSERT_TRUE(p.waitForScreenText("7")) << p.dump();

  p.send(keys::CtrlZ);
  ASSERT_TRUE(p.waitUntil([&](const TermScreen&) {
    return processState(program) == 'T' && processState(p.pid()) == 'T';
  })) << "not stopped: "
      << processState(program);
  p.settle();
  EXPECT_EQ(p.terminalRestoreFault(), "");

  const std::size_t stoppedAt = p.rawOutput().size();
  p.kill(SIGCONT);  // the shell goes on to `fg`
  ASSERT_TRUE(p.waitUntil([](const TermScreen& s) { return s.altScreenActive(); })) << p.dump();
  ASSERT_TRUE(showsTitleAt(p, 1, 1));
  // Back on its screen once, without a glimpse of the shell's in between.
  const std::string resumed = p.rawOutput().substr(stoppedAt);
  EXPECT_EQ(resumed.find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(resumed.find("\x1b[?1049h"), resumed.rfind("\x1b[?1049h"));
  EXPECT_TRUE(p.screen().find("7")) << "the typed digit is part of the repainted screen";
  EXPECT_FALSE(p.cursorVisible());
  EXPECT_EQ(p.termiosNow().value().c_lflag & (ICANON | ECHO), 0u) << "raw again";
  p.send("8");
  EXPECT_TRUE(p.waitForScreenText("78")) << p.dump();

  ::kill(program, SIGTERM);
  EXPECT_EQ(p.waitExit(), ExitStatus::exitedWith(128 + SIGTERM)) << "as the shell reports it";
  EXPECT_EQ(p.terminalRestoreFault(), "");
}

}  // namespace
}  // namespace magcircuit::e2e
