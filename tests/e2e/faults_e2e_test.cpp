// SPDX-License-Identifier: MIT
// Faults from outside while the program runs in a real pseudo-terminal:
// ending signals in the middle of drawing a window and over the finish menu,
// a stop and a continue from a job-control shell, a storm of size changes,
// the terminal going away, and a paste far longer than any entry. After each
// the program either goes on with a correct screen or has ended and left the
// terminal as it found it.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "e2e/program_screens.h"
#include "screen/cells.h"
#include "support/case_names.h"
#include "texts/credits.h"

namespace magcircuit::e2e {
namespace {

using test::PrintTo;

// ---------------------------------------------------------------------------
// Getting the program to a moment.

// Opens a growing window and returns while it still grows, the output read
// up to that moment: what the caller does next lands in the growth, unless
// the program finishes it in the moment between.
::testing::AssertionResult windowGrowing(PtyProgram& program, const GrowingWindow& window) {
  if (auto begun = growthBegins(program, window); !begun) return begun;
  return stillGrowing(program, window);
}

::testing::AssertionResult helpGrowing(PtyProgram& program) {
  return windowGrowing(program, kGrowingHelp);
}
::testing::AssertionResult aboutGrowing(PtyProgram& program) {
  return windowGrowing(program, kGrowingAbout);
}

// A window being drawn or waiting for a key over the first entry.
struct Moment {
  const char* name;
  ::testing::AssertionResult (*reach)(PtyProgram&);
  std::string_view text;  // stands in the window once it is complete
};

const Moment kBusyMoments[] = {
    {"HelpGrowing", helpGrowing, kInputHelpText},
    {"AboutGrowing", aboutGrowing, kAboutText},
    {"MenuOpen", menuOpen, kMenuTitle},
};

// ---------------------------------------------------------------------------
// Ending signals at busy moments.

struct EndingSignal {
  const char* name;
  int sig;
  void (*deliver)(PtyProgram&, int sig);
};

void killWith(PtyProgram& program, int sig) {
  program.kill(sig);
}
void interruptKey(PtyProgram& program, int) {
  program.send(keys::CtrlC);
}

const EndingSignal kEndingSignals[] = {
    {"SigHup", SIGHUP, killWith},
    {"SigTerm", SIGTERM, killWith},
    {"CtrlC", SIGINT, interruptKey},
};

class SignalAtBusyMoment : public ::testing::TestWithParam<std::tuple<Moment, EndingSignal>> {};

TEST_P(SignalAtBusyMoment, EndsBySignalWithTheTerminalRestored) {
  const auto& [moment, signal] = GetParam();
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  ASSERT_TRUE(moment.reach(program));

  signal.deliver(program, signal.sig);
  EXPECT_EQ(program.waitExit(), ExitStatus::killedBy(signal.sig)) << program.dump();
  EXPECT_EQ(program.terminalRestoreFault(), "");
  // The main screen is back as the shell left it: no title bar. The credit
  // line ends the record an interrupt or SIGTERM leaves; after a hangup
  // nothing is printed.
  EXPECT_EQ(program.rowText(1).find(kExitKeyLabel), std::string::npos) << program.dump();
  EXPECT_EQ(program.screen().find(kCredit).has_value(), signal.sig != SIGHUP) << program.dump();
  EXPECT_TRUE(groupGone(program.pid()));
}

INSTANTIATE_TEST_SUITE_P(Faults, SignalAtBusyMoment,
                         ::testing::Combine(::testing::ValuesIn(kBusyMoments),
                                            ::testing::ValuesIn(kEndingSignals)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

// ---------------------------------------------------------------------------
// Ctrl+Z under a job-control shell, then fg.

RunOptions underJobControl() {
  RunOptions options;
  options.program = "/bin/sh";
  // -m: the program runs as a foreground job in its own process group, so
  // that Ctrl+Z really stops it; the shell waits for a line before fg.
  options.args = {"-m", "-c", "\"$1\"; read line; fg", "sh", MAGCIRCUIT_BINARY};
  return options;
}

// Ctrl+Z, and the state of the terminal while the program is stopped.
::testing::AssertionResult stoppedByCtrlZ(PtyProgram& shell, pid_t program) {
  shell.send(keys::CtrlZ);
  if (!shell.waitUntil([&](const TermScreen&) { return processState(program) == 'T'; })) {
    return ::testing::AssertionFailure()
           << "not stopped: " << processState(program) << shell.dump();
  }
  shell.settle();
  const std::string fault = shell.terminalRestoreFault();
  if (!fault.empty()) return ::testing::AssertionFailure() << "while stopped: " << fault;
  return ::testing::AssertionSuccess();
}

TEST(SuspendAndResume, OverAnEntryTerminalRestoredWhileStoppedScreenBackAfterFg) {
  PtyProgram shell(underJobControl());
  ASSERT_TRUE(typedIntoEntry(shell, "12"));
  const pid_t program = childOf(shell.pid());
  ASSERT_GT(program, 0);
  const Screen before = modelOf(shell);

  ASSERT_TRUE(stoppedByCtrlZ(shell, program));
  shell.send("\n");  // the shell's read; then fg continues the program
  ASSERT_TRUE(shell.waitForText(1, kExitKeyLabel)) << shell.dump();
  ASSERT_TRUE(shell.settle());
  EXPECT_TRUE(shell.altScreenActive());
  EXPECT_FALSE(shell.cursorVisible());
  EXPECT_TRUE(shell.mouseReported()) << "mouse reports back on after fg";
  EXPECT_EQ(differences(modelOf(shell), before), "") << shell.dump();

  shell.send("3");
  ASSERT_TRUE(shell.waitForText(kEntryRow, "123▄")) << shell.dump();
  EXPECT_TRUE(finishChosen(shell));
}

class SuspendOverWindow : public ::testing::TestWithParam<Moment> {};

TEST_P(SuspendOverWindow, WindowCompleteAfterFgAndTheEntryBackWhenItCloses) {
  PtyProgram shell(underJobControl());
  ASSERT_TRUE(waitsForEntry(shell));
  const pid_t program = childOf(shell.pid());
  ASSERT_GT(program, 0);
  const Screen entry = modelOf(shell);
  ASSERT_TRUE(GetParam().reach(shell));

  ASSERT_TRUE(stoppedByCtrlZ(shell, program));
  shell.send("\n");
  ASSERT_TRUE(shell.waitForScreenText(GetParam().text)) << shell.dump();
  ASSERT_TRUE(shell.settle());
  ASSERT_TRUE(closes(shell, keys::Esc, GetParam().text));
  EXPECT_EQ(differences(modelOf(shell), entry), "") << shell.dump();
  EXPECT_TRUE(finishChosen(shell));
}

INSTANTIATE_TEST_SUITE_P(Faults, SuspendOverWindow, ::testing::ValuesIn(kBusyMoments),
                         test::CaseName());

// SIGSTOP cannot be caught: the program stops with the terminal as it was
// and must take it over again when it is continued, then give it back as
// it found it at the end.
TEST(StopAndContinue, FromOutsideScreenBackAndTheEndRestoresTheTerminal) {
  PtyProgram program;
  ASSERT_TRUE(typedIntoEntry(program, "12"));
  const Screen before = modelOf(program);

  // A stop writes nothing, so the state is asked for between short reads.
  const auto reachesState = [&](bool stopped) {
    const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
    while ((processState(program.pid()) == 'T') != stopped) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      program.pump(Ms(10));
    }
    return true;
  };
  program.kill(SIGSTOP);
  ASSERT_TRUE(reachesState(true));
  program.kill(SIGCONT);
  ASSERT_TRUE(reachesState(false));
  ASSERT_TRUE(program.settle());
  EXPECT_EQ(differences(modelOf(program), before), "") << program.dump();
  program.send("3");
  ASSERT_TRUE(program.waitForText(kEntryRow, "123▄")) << program.dump();
  EXPECT_TRUE(finishChosen(program));
  // The shell's cursor is back where it stood before the start, so the
  // credit line begins on row 1.
  EXPECT_EQ(program.screen().find(kCreditLine.substr(0, 20)), std::make_pair(1, 1))
      << program.dump();
}

// ---------------------------------------------------------------------------
// A storm of size changes, below 80 x 25 and back.

// 50 sizes from 60 x 20 to 120 x 40, every fifth one 80 x 25.
std::vector<std::pair<int, int>> stormSizes() {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> cols(60, 120);
  std::uniform_int_distribution<int> rows(20, 40);
  std::vector<std::pair<int, int>> sizes;
  for (int i = 1; i <= 50; ++i) {
    sizes.push_back(i % 5 == 0 ? std::pair{80, 25} : std::pair{cols(random), rows(random)});
  }
  return sizes;
}

void storm(PtyProgram& program) {
  for (const auto& [cols, rows] : stormSizes()) {
    program.resize(cols, rows);
    program.pump(Ms(2));
  }
  program.resize(kCols, kRows);
}

TEST(ResizeStorm, OverAnEntryTheScreenComesBackAndTakesKeys) {
  PtyProgram program;
  ASSERT_TRUE(typedIntoEntry(program, "12"));
  const Screen before = modelOf(program);

  storm(program);
  ASSERT_TRUE(program.settle()) << program.dump();
  ASSERT_TRUE(program.running());
  EXPECT_EQ(differences(modelOf(program), before), "") << program.dump();

  program.send("3");
  ASSERT_TRUE(program.waitForText(kEntryRow, "123▄")) << program.dump();
  EXPECT_EQ(program.cellAt(kEntryRow, kEntryCol + 2).attr(), before.at(kEntryRow, kEntryCol).attr);
  EXPECT_TRUE(finishChosen(program));
}

TEST(ResizeStorm, OverTheMenuTheMenuStaysAndEscClosesIt) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  const Screen entry = modelOf(program);
  ASSERT_TRUE(menuOpen(program));
  const Screen menu = modelOf(program);

  storm(program);
  ASSERT_TRUE(program.settle()) << program.dump();
  EXPECT_EQ(differences(modelOf(program), menu), "") << program.dump();

  program.send(keys::Esc);
  ASSERT_TRUE(program.waitUntil([](const TermScreen& s) { return !s.find(kMenuTitle); }))
      << program.dump();
  ASSERT_TRUE(program.settle());
  EXPECT_EQ(differences(modelOf(program), entry), "") << program.dump();
  program.send("7");
  EXPECT_TRUE(program.waitForText(kEntryRow, "7▄")) << program.dump();
}

TEST(ResizeStorm, TooSmallShowsNoScreenAndDropsKeysUntilBigEnough) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  const Screen before = modelOf(program);
  program.resize(79, 25);
  ASSERT_TRUE(program.waitUntil([](const TermScreen& s) { return !s.find(kExitKeyLabel); }))
      << program.dump();
  ASSERT_TRUE(program.settle());
  // Typed at a screen that cannot be seen: nothing of it may reach the entry.
  program.send("45");
  program.send(keys::F10);
  ASSERT_TRUE(program.settle());
  program.resize(kCols, kRows);
  ASSERT_TRUE(program.waitForText(1, kExitKeyLabel)) << program.dump();
  ASSERT_TRUE(program.settle());
  EXPECT_EQ(differences(modelOf(program), before), "") << program.dump();
}

// ---------------------------------------------------------------------------
// The terminal goes away.

RunOptions hangupIgnored() {
  RunOptions options;
  options.program = "/bin/sh";
  // As under nohup: only the end of the input tells the program.
  options.args = {"-c", "trap '' HUP; exec \"$1\"", "sh", MAGCIRCUIT_BINARY};
  return options;
}

struct Closing {
  const char* name;
  RunOptions options;
  ::testing::AssertionResult (*reach)(PtyProgram&);
  std::vector<ExitStatus> acceptable;
};

::testing::AssertionResult entryWaiting(PtyProgram&) {
  return ::testing::AssertionSuccess();
}

const Closing kClosings[] = {
    // A hangup reaches the program twice, as SIGHUP and as the end of its
    // input; whichever it sees first decides how it ends.
    {"HelpGrowing",
     RunOptions(),
     helpGrowing,
     {ExitStatus::killedBy(SIGHUP), ExitStatus::exitedWith(1)}},
    {"MenuOpen", RunOptions(), menuOpen, {ExitStatus::killedBy(SIGHUP), ExitStatus::exitedWith(1)}},
    {"HangupIgnoredEntryWaiting", hangupIgnored(), entryWaiting, {ExitStatus::exitedWith(1)}},
    {"HangupIgnoredHelpGrowing", hangupIgnored(), helpGrowing, {ExitStatus::exitedWith(1)}},
};

class TerminalCloses : public ::testing::TestWithParam<Closing> {};

TEST_P(TerminalCloses, ProgramEndsPromptlyAndLeavesNoProcess) {
  PtyProgram program(GetParam().options);
  ASSERT_TRUE(waitsForEntry(program));
  ASSERT_TRUE(GetParam().reach(program));

  program.closeMaster();
  const std::optional<ExitStatus> status = program.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running after the terminal closed";
  const auto& acceptable = GetParam().acceptable;
  EXPECT_NE(std::find(acceptable.begin(), acceptable.end(), *status), acceptable.end()) << *status;
  EXPECT_TRUE(groupGone(program.pid()));
}

INSTANTIATE_TEST_SUITE_P(Faults, TerminalCloses, ::testing::ValuesIn(kClosings), test::CaseName());

// A terminal that stops reading (a frozen window, a stalled connection)
// must not make the program deaf to SIGTERM.
TEST(TerminalStopsReading, SigTermStillEndsTheProgram) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  // Each SIGWINCH has the whole screen drawn again, and none of it is read.
  for (int i = 0; i < 100; ++i) {
    program.kill(SIGWINCH);
    std::this_thread::sleep_for(Ms(5));
  }
  program.kill(SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(Ms(10));
    ended = !program.running();  // reaps without reading the terminal
  }
  EXPECT_TRUE(ended) << "still running with its output unread";
  EXPECT_EQ(program.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_EQ(program.termiosRestoreFault(), "");
}

// A terminal that stops reading for a while (Scroll Lock on the console, a
// stalled connection) and then reads again has lost nothing: the program
// waited for it and goes on where it was.
TEST(TerminalStopsReading, ForSecondsThenReadsAgainAndTheProgramGoesOn) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  const Screen before = modelOf(program);
  for (int i = 0; i < 100; ++i) {
    program.kill(SIGWINCH);
    std::this_thread::sleep_for(Ms(5));
  }
  std::this_thread::sleep_for(Ms(3000));
  ASSERT_TRUE(program.running()) << "ended while its output was unread";
  ASSERT_TRUE(program.settle()) << program.dump();
  EXPECT_EQ(differences(modelOf(program), before), "") << program.dump();
  program.send("5");
  EXPECT_TRUE(program.waitForText(kEntryRow, "5▄")) << program.dump();
  EXPECT_TRUE(finishChosen(program));
}

// ---------------------------------------------------------------------------
// A paste of 10 000 characters into an entry.

// Digits, '-' and '.', Latin and Russian letters and blanks, mixed.
std::string pastedText() {
  static const std::vector<std::string> kPieces = {
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", ".", " ", "a", "H", "P",
      "K", "M", "z", "Q", "x", "Ж", "я", "Ф", "ю", "Ё", "+", ",", "e", "E", "/", "*"};
  std::mt19937 random(10000);
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string text;
  for (int i = 0; i < 10000; ++i) text += kPieces[pick(random)];
  return text;
}

// What an entry keeps of a text: its first five digits, '-' and '.', where
// a comma, a Russian keyboard's decimal point, is the point.
std::string entryKeeps(const std::string& typed) {
  std::string kept;
  for (char c : typed) {
    if (c == ',') c = '.';
    const bool accepted = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (accepted && kept.size() < 5) kept += c;
  }
  return kept;
}

struct Paste {
  const char* name;
  std::string_view before;
  std::string_view after;
};

class LongPaste : public ::testing::TestWithParam<Paste> {};

TEST_P(LongPaste, EntryKeepsFiveCharactersAndTheRestOfTheScreenStands) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  const Screen before = modelOf(program);
  const std::string text = pastedText();
  const std::string kept = entryKeeps(text);
  ASSERT_EQ(kept.size(), 5u);

  program.send(std::string(GetParam().before) + text + std::string(GetParam().after));
  ASSERT_TRUE(program.waitForText(kEntryRow, kept + "▄")) << program.dump();
  ASSERT_TRUE(program.settle(Ms(300))) << program.dump();
  ASSERT_TRUE(program.running());

  EXPECT_EQ(program.rowText(kEntryRow, kEntryCol, kEntryCol + 5), kept + "▄");
  for (int col = kEntryCol; col <= kEntryCol + 5; ++col) {
    EXPECT_EQ(program.cellAt(kEntryRow, col).attr(), before.at(kEntryRow, kEntryCol).attr) << col;
  }
  const auto inEntry = [](int row, int col) {
    return row == kEntryRow && col >= kEntryCol && col <= kEntryCol + 5;
  };
  EXPECT_EQ(differences(modelOf(program), before, inEntry), "") << program.dump();
  EXPECT_TRUE(finishChosen(program));
}

INSTANTIATE_TEST_SUITE_P(Faults, LongPaste,
                         ::testing::Values(Paste{"Plain", "", ""},
                                           Paste{"Bracketed", keys::PasteStart, keys::PasteEnd}),
                         test::CaseName());

}  // namespace
}  // namespace magcircuit::e2e
