// SPDX-License-Identifier: MIT
// The program's first screen in a real pseudo-terminal, how it gives the
// terminal back, and how it refuses to start without one. Also the harness's
// own reading of colours and modes, which every end-to-end test relies on.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/program_screens.h"
#include "support/case_names.h"

namespace magcircuit::e2e {
namespace {

using test::PrintTo;

// ---------------------------------------------------------------------------
// The first screen in each colour form a terminal may ask for.

struct ColourForm {
  const char* name;
  std::string term;
  std::map<std::string, std::string> env;
};

class FirstScreen : public ::testing::TestWithParam<ColourForm> {};

TEST_P(FirstScreen, TitleBarAndBlankRowsCellForCell) {
  RunOptions options;
  options.term = GetParam().term;
  options.env = GetParam().env;
  PtyProgram program(options);
  ASSERT_TRUE(showsTitleAt(program));

  EXPECT_EQ(program.rowText(1, 1, 12), kHelpKeyLabel);
  EXPECT_EQ(program.rowText(1, 13, 66), kTitle);
  EXPECT_EQ(program.rowText(1, 67, 79), kExitKeyLabel);
  EXPECT_EQ(program.rowText(1, 80, 80), " ");
  std::string where;
  EXPECT_TRUE(program.screen().rowAttrIs(1, 1, 12, kGreenOnBlack, &where)) << where;
  EXPECT_TRUE(program.screen().rowAttrIs(1, 13, 66, kBlackOnGrey, &where)) << where;
  EXPECT_TRUE(program.screen().rowAttrIs(1, 67, 79, kGreenOnBlack, &where)) << where;
  EXPECT_TRUE(program.screen().rowAttrIs(1, 80, 80, kWhiteOnBlue, &where)) << where;

  // Rows 7 on belong to the input phase; above it the screen is just cleared.
  for (int row = 2; row <= 6; ++row) {
    EXPECT_EQ(program.rowText(row), std::string(80, ' ')) << "row " << row << program.dump();
    EXPECT_TRUE(program.screen().rowAttrIs(row, 1, 80, kWhiteOnBlue, &where)) << where;
  }
  // No cell is left in the terminal's own colours, whatever the phases draw.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const CellView cell = program.cellAt(row, col);
      ASSERT_GE(cell.attr(), 0) << "row " << row << " col " << col << ": " << cell
                                << program.screen().dumpAttrs();
    }
  }
  EXPECT_FALSE(program.cursorVisible());
  EXPECT_TRUE(program.altScreenActive());
  EXPECT_TRUE(program.running());
}

INSTANTIATE_TEST_SUITE_P(
    ColourForms, FirstScreen,
    ::testing::Values(ColourForm{"TrueColour", "xterm-256color", {{"COLORTERM", "truecolor"}}},
                      ColourForm{"Colours256", "xterm-256color", {}},
                      ColourForm{"Colours16", "xterm", {}}),
    test::CaseName());

// ---------------------------------------------------------------------------
// Ending from outside: the program stops and leaves the terminal as it was.

struct Ending {
  const char* name;
  void (*end)(PtyProgram&);
  // A hangup reaches the program twice, as SIGHUP and as the end of its
  // input; whichever it sees first decides how it ends.
  std::vector<ExitStatus> acceptable;
  bool terminalRemains;  // false when the terminal itself went away
};

class EndFromOutside : public ::testing::TestWithParam<Ending> {};

TEST_P(EndFromOutside, StopsAndRestoresTheTerminal) {
  PtyProgram program;
  ASSERT_TRUE(showsTitleAt(program));
  ASSERT_NE(program.termiosNow().value().c_lflag & ICANON, program.termiosBefore().c_lflag & ICANON)
      << "the program should read keys one by one while it runs";

  GetParam().end(program);
  const std::optional<ExitStatus> status = program.waitExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_NE(std::find(GetParam().acceptable.begin(), GetParam().acceptable.end(), *status),
            GetParam().acceptable.end())
      << *status;
  if (!GetParam().terminalRemains) return;
  EXPECT_EQ(program.terminalRestoreFault(), "");
  // Back on the main screen, which the program never drew on.
  EXPECT_EQ(program.rowText(1).find(kExitKeyLabel), std::string::npos) << program.dump();
}

INSTANTIATE_TEST_SUITE_P(Ways, EndFromOutside,
                         ::testing::Values(Ending{"SigTerm",
                                                  [](PtyProgram& p) { p.kill(SIGTERM); },
                                                  {ExitStatus::killedBy(SIGTERM)},
                                                  true},
                                           Ending{"CtrlC",
                                                  [](PtyProgram& p) { p.send(keys::CtrlC); },
                                                  {ExitStatus::killedBy(SIGINT)},
                                                  true},
                                           Ending{"Hangup",
                                                  [](PtyProgram& p) { p.closeMaster(); },
                                                  {ExitStatus::killedBy(SIGHUP),
                                                   ExitStatus::exitedWith(1)},
                                                  false}),
                         test::CaseName());

// ---------------------------------------------------------------------------

TEST(WithoutTerminal, OneLineOnStderrNothingOnStdoutStatusOne) {
  const PipeRun run = runWithoutTerminal();
  EXPECT_EQ(run.status, ExitStatus::exitedWith(1));
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.back(), '\n') << run.err;
}

// ---------------------------------------------------------------------------
// The harness's emulated screen, fed known bytes: the colour numbers above
// are only as good as this translation.

struct ColourCase {
  const char* bytes;  // ends by writing one character at row 1, column 1
  int fg;
  int bg;
  bool blink;
};

TEST(EmulatedScreen, ReportsEveryColourFormAsDosNumbers) {
  const ColourCase cases[] = {
      {"X", kDefaultColour, kDefaultColour, false},
      // 16 ANSI colours: red and blue, yellow and cyan swap places in DOS order.
      {"\x1b[31;44mX", 4, 1, false},
      {"\x1b[33;46mX", 6, 3, false},
      {"\x1b[93;41mX", 14, 4, false},
      {"\x1b[97;104mX", 15, 9, false},
      {"\x1b[1;34mX", 9, kDefaultColour, false},            // bold makes a low colour bright
      {"\x1b[1;38;2;0;0;170mX", 1, kDefaultColour, false},  // but not a 24-bit one
      {"\x1b[7;32;40mX", 0, 2, false},                      // reverse video
      {"\x1b[5;30;47mX", 0, 7, true},
      // 256 colours: 19 is (0,0,175), 130 (175,95,0), 240 (88,88,88), 231 white.
      {"\x1b[38;5;19;48;5;130mX", 1, 6, false},
      {"\x1b[38;5;240;48;5;231mX", 8, 15, false},
      {"\x1b[38;5;12;48;5;3mX", 9, 6, false},
      // 24-bit colours: exact VGA entries only.
      {"\x1b[38;2;255;255;85;48;2;0;170;170mX", 14, 3, false},
      {"\x1b[38;2;170;85;0;48;2;85;85;85mX", 6, 8, false},
      {"\x1b[38;2;170;86;0mX", kOffPalette, kDefaultColour, false},
  };
  for (const ColourCase& c : cases) {
    TermScreen screen(80, 25);
    screen.feed(c.bytes);
    const CellView cell = screen.cellAt(1, 1);
    EXPECT_EQ(cell.ch, "X");
    EXPECT_EQ(cell.fg, c.fg) << testing::PrintToString(c.bytes);
    EXPECT_EQ(cell.bg, c.bg) << testing::PrintToString(c.bytes);
    EXPECT_EQ(cell.blink, c.blink) << testing::PrintToString(c.bytes);
  }
}

TEST(EmulatedScreen, AttributeByteAndCharactersOfAClearedColouredScreen) {
  TermScreen screen(80, 25);
  screen.feed("\x1b[0;97;44m\x1b[2J\x1b[1;1H\x1b[0;5;90;42mЖ\x1b[0;30;47m╔");
  EXPECT_EQ(screen.cellAt(1, 1).ch, "Ж");
  EXPECT_EQ(screen.cellAt(1, 1).attr(), 0xA8);  // blinking dark grey on green
  EXPECT_EQ(screen.cellAt(1, 2).ch, "╔");
  EXPECT_EQ(screen.cellAt(1, 2).attr(), 0x70);
  EXPECT_EQ(screen.rowText(1, 1, 4), "Ж╔  ");
  std::string where;
  EXPECT_TRUE(screen.rowAttrIs(1, 3, 80, 0x1F, &where)) << where;
  EXPECT_TRUE(screen.rowAttrIs(25, 1, 80, 0x1F, &where)) << where;
  EXPECT_FALSE(screen.rowAttrIs(1, 1, 3, 0x1F, &where));
  EXPECT_EQ(where.rfind("row 1 col 1:", 0), 0u) << where;
  screen.feed("\x1b[3;5HЖаб");
  EXPECT_EQ(screen.find("аб"), std::make_pair(3, 6));
  EXPECT_EQ(screen.find("Ж╔"), std::make_pair(1, 1));
  EXPECT_EQ(screen.find("╔ "), std::make_pair(1, 2));
  EXPECT_EQ(screen.find("бб"), std::nullopt);
  screen.feed("\x1b[104m\x1b[2J");
  EXPECT_EQ(screen.cellAt(5, 5).attr(), -1) << "a bright background has no DOS attribute";
}

// A read of the pseudo-terminal may end inside a character: the screen
// shows the character, never U+FFFD, wherever the cut falls.
TEST(EmulatedScreen, ACharacterCutBetweenTwoReadsIsOneCharacter) {
  const std::string bytes = "\x1b[38;5;34m  F1-ПОМОЩЬ ╔═╡ Ж";
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    TermScreen screen(80, 25);
    screen.feed(bytes.substr(0, cut));
    screen.feed(bytes.substr(cut));
    EXPECT_EQ(screen.rowText(1, 1, 17), "  F1-ПОМОЩЬ ╔═╡ Ж") << "cut after byte " << cut;
  }
}

TEST(EmulatedScreen, TracksCursorAndAlternateScreenAcrossCutSequences) {
  TermScreen screen(80, 25);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_FALSE(screen.altScreenActive());
  screen.feed("\x1b[?10");
  screen.feed("49h\x1b[?25l");
  EXPECT_TRUE(screen.altScreenActive());
  EXPECT_FALSE(screen.cursorVisible());
  screen.feed("\x1b[0m\x1b[?1049;25l");
  EXPECT_FALSE(screen.altScreenActive());
  EXPECT_FALSE(screen.cursorVisible());
  screen.feed("\x1b[?25h");
  EXPECT_TRUE(screen.cursorVisible());
  screen.feed("\x1b[?47h");
  EXPECT_TRUE(screen.altScreenActive());
  screen.feed("\x1b[25l");  // not a private mode: the cursor stays
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_TRUE(screen.penIsDefault());
  screen.feed("\x1b[31m");
  EXPECT_FALSE(screen.penIsDefault());
}

// The harness's process side, run on a shell so each fault can be staged.

RunOptions shell(const std::string& script) {
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", script};
  return options;
}

TEST(PtyHarness, NamesWhatAProgramLeavesBehindAndNothingWhenItCleansUp) {
  PtyProgram messy(shell("printf '\\033[?1049h\\033[?25l\\033[5;31m'; stty -echo -icanon"));
  ASSERT_TRUE(messy.waitExit().has_value());
  const std::string fault = messy.terminalRestoreFault();
  for (const char* what : {"alternate screen", "cursor hidden", "attributes", "ECHO", "ICANON"}) {
    EXPECT_NE(fault.find(what), std::string::npos) << what << " missing from: " << fault;
  }

  PtyProgram tidy(
      shell("printf '\\033[?1049h\\033[?25l\\033[31m'; s=$(stty -g); stty raw -echo; stty \"$s\"; "
            "printf '\\033[0m\\033[?25h\\033[?1049l'"));
  EXPECT_EQ(tidy.waitExit(), ExitStatus::exitedWith(0));
  EXPECT_EQ(tidy.terminalRestoreFault(), "");
}

TEST(PtyHarness, AProgramThatCannotStartIsAnError) {
  RunOptions options;
  options.program = "/nonexistent/magcircuit";
  EXPECT_THROW(PtyProgram{options}, std::runtime_error);
  EXPECT_THROW(runWithoutTerminal(options), std::runtime_error);
}

TEST(PtyHarness, SizeEnvironmentAndStderrReachTheChild) {
  RunOptions options = shell(
      "stty size; echo \"$TERM $LANG ${COLORTERM:-none} ${SSH_CONNECTION:-clean}\"; echo oops >&2; "
      "read line; stty size");
  options.withSize(90, 30).withTerm("xterm").withEnv("COLORTERM", "truecolor");
  options.withStderrCaptured();
  PtyProgram program(options);
  ASSERT_TRUE(program.waitForText(2, "clean")) << program.dump();
  EXPECT_EQ(program.rowText(1, 1, 5), "30 90");
  EXPECT_EQ(program.rowText(2, 1, 32), "xterm C.UTF-8 truecolor clean   ");
  program.resize(100, 40);
  program.send(keys::Enter);
  ASSERT_TRUE(program.waitForText(4, "40 100")) << program.dump();
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(0));
  EXPECT_EQ(program.stderrText(), "oops\n");
  EXPECT_EQ(program.dump().find("oops"), std::string::npos);
}

}  // namespace
}  // namespace magcircuit::e2e
