// SPDX-License-Identifier: MIT
// magcircuit.exe under Wine in a pseudo-terminal: the first screen, a few
// values, the help, the end through F10 and Enter, and the wait for a key
// in a console of the program's own (Wine gives every program one). Wine's
// console takes virtual-terminal sequences without drawing them; the
// program finds that out by itself in a buffer never shown and writes
// console cells, which Wine's console turns into the terminal's sequences.
// Each test runs without MAGCIRCUIT_LEGACY_CONSOLE and with it; a whole
// calculation without it is cell for cell what the Unix build shows. Real
// Windows consoles are not covered by this.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "e2e/program_screens.h"

#ifndef MAGCIRCUIT_WINDOWS_EXE
#error "the smoke test needs MAGCIRCUIT_WINDOWS_EXE"
#endif

namespace magcircuit::e2e {
namespace {

// Wine takes a few seconds to start a program, more in a fresh prefix, and
// each step goes through Wine's console: the waits leave room for a busy
// machine.
constexpr Ms kWineStart{60000};
constexpr Ms kWineStep{30000};

// With MAGCIRCUIT_LEGACY_CONSOLE=1, or left to find the console's ways.
RunOptions underWine(bool legacyVariable) {
  RunOptions options;
  if (legacyVariable) options.withEnv("MAGCIRCUIT_LEGACY_CONSOLE", "1");
  options.program = MAGCIRCUIT_WINE_RUN;
  options.args = {MAGCIRCUIT_WINDOWS_EXE};
  return options;
}

class WineSmoke : public ::testing::TestWithParam<bool> {};

std::string variableName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "WithTheLegacyConsoleVariable" : "WithoutTheVariable";
}

// Waits until the predicate holds and drawing has stopped.
::testing::AssertionResult reaches(PtyProgram& program,
                                   const std::function<bool(const TermScreen&)>& predicate,
                                   std::string_view what, Ms timeout = kWineStep) {
  if (!program.waitUntil(predicate, timeout) || !program.settle(kDefaultQuiet, kWineStep)) {
    return ::testing::AssertionFailure() << what << " not reached:\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}
::testing::AssertionResult shows(PtyProgram& program, std::string_view text) {
  return reaches(
      program, [text](const TermScreen& s) { return s.find(text).has_value(); }, text);
}
::testing::AssertionResult showsInRow(PtyProgram& program, int row, std::string_view text,
                                      Ms timeout = kWineStep) {
  return reaches(
      program,
      [row, text](const TermScreen& s) { return s.rowText(row).find(text) != std::string::npos; },
      text, timeout);
}
::testing::AssertionResult gone(PtyProgram& program, std::string_view text) {
  return reaches(
      program, [text](const TermScreen& s) { return !s.find(text); }, text);
}

bool rowHas(PtyProgram& program, int row, std::string_view text) {
  return program.rowText(row).find(text) != std::string::npos;
}

// Cells first..last of a row in exactly these colours: black is black, not
// the terminal's own background.
::testing::AssertionResult rowColoursAre(PtyProgram& program, int row, int first, int last, int fg,
                                         int bg) {
  for (int col = first; col <= last; ++col) {
    const CellView cell = program.cellAt(row, col);
    if (cell.fg != fg || cell.bg != bg) {
      return ::testing::AssertionFailure() << "row " << row << " col " << col << ": " << cell;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_P(WineSmoke, FirstScreenValuesHelpAndTheEndThroughF10) {
  PtyProgram program(underWine(GetParam()));
  ASSERT_TRUE(showsInRow(program, kEntryRow, std::string(kEntryMarker), kWineStart));
  EXPECT_EQ(program.rowText(1, 1, 12), kHelpKeyLabel);
  EXPECT_EQ(program.rowText(1, 13, 66), kTitle);
  EXPECT_TRUE(rowColoursAre(program, 1, 1, 12, kGreen, 0));   // green on black
  EXPECT_TRUE(rowColoursAre(program, 1, 13, 66, 0, 7));       // black on light grey
  EXPECT_TRUE(rowColoursAre(program, 1, 67, 79, kGreen, 0));  // green on black
  EXPECT_TRUE(rowColoursAre(program, 2, 1, 80, 15, 1));       // white on blue
  // The terminal's cursor was never shown, not even at cell (1, 1) before
  // the program's buffer had it hidden.
  EXPECT_EQ(program.rawOutput().find("\x1b[?25h"), std::string::npos) << program.dump();
  EXPECT_FALSE(program.cursorVisible());

  // Branch 1's IW and Rm0, then branch 2's IW.
  program.send("100");
  ASSERT_TRUE(showsInRow(program, kEntryRow, "100▄"));
  program.send(keys::Enter);
  program.send("2.5");
  program.send(keys::Enter);
  program.send("-40");
  ASSERT_TRUE(showsInRow(program, kEntryRow, "-40▄"));
  EXPECT_EQ(program.rowText(kEntryRow, kEntryCol, kEntryCol + 2), "100");
  EXPECT_TRUE(rowHas(program, kEntryRow, "│ 2.5")) << program.dump();

  program.send(keys::F1);
  ASSERT_TRUE(shows(program, kInputHelpText));
  EXPECT_TRUE(program.screen().find(kHelpHint)) << program.dump();
  program.send(keys::Esc);
  ASSERT_TRUE(gone(program, kInputHelpText));
  EXPECT_TRUE(rowHas(program, kEntryRow, "-40▄")) << "the entry as it was" << program.dump();

  program.send(keys::F10);
  ASSERT_TRUE(shows(program, kMenuTitle));
  program.send(keys::Enter);
  ASSERT_TRUE(shows(program, "Нажмите любую клавишу"));
  EXPECT_TRUE(program.screen().find(kCredit)) << program.dump();
  // Ended before the input table was complete: nothing was kept, so no
  // report files were made in Documents.
  EXPECT_FALSE(program.screen().find("Отчет: C:\\")) << program.dump();
  EXPECT_TRUE(program.running()) << "waits for the key";
  program.send(" ");
  EXPECT_EQ(program.waitExit(kWineStep), ExitStatus::exitedWith(0)) << program.dump();
}

// The values 1 to 6 typed into the input table, up to the next phase.
::testing::AssertionResult completesTheInputTable(PtyProgram& program) {
  if (::testing::AssertionResult started =
          showsInRow(program, kEntryRow, std::string(kEntryMarker), kWineStart);
      !started) {
    return started;
  }
  for (const char* value : {"1", "2", "3", "4", "5", "6"}) {
    program.send(value);
    program.send(keys::Enter);
  }
  return shows(program, kApproximationTitle);
}
// Their row in the record's input table.
constexpr std::string_view kRecordsInputRow = "║ 1     │ 2    │ 3     │ 4    │ 5     │ 6    ║";

// The pseudo-terminal turns Ctrl+C into a signal, which Wine hands to the
// program as the console's Ctrl+C event.
TEST_P(WineSmoke, CtrlCEndsWithTheRecordAndTheStatusOfCtrlC) {
  PtyProgram program(underWine(GetParam()));
  ASSERT_TRUE(completesTheInputTable(program));
  program.send(keys::CtrlC);
  ASSERT_TRUE(shows(program, "Нажмите любую клавишу"));
  // The input table of the record.
  EXPECT_TRUE(program.screen().find(kRecordsInputRow)) << program.dump();
  // Documents of Wine's user: the three report files are named in the
  // record. A run started in the same second as another one (the Wine runs
  // of other builds share the prefix) names its files with "-2" after the
  // time, and that line is then longer than the 80 columns: Wine's console
  // wraps its end onto the start of its own row, so the line's first
  // letters are not looked for.
  EXPECT_TRUE(program.screen().find("Отчет: C:\\")) << program.dump();
  EXPECT_TRUE(program.screen().find("значений (CSV): C:\\")) << program.dump();
  EXPECT_TRUE(program.screen().find("Отчет HTML: C:\\")) << program.dump();
  program.send(" ");
  // STATUS_CONTROL_C_EXIT, 0xC000013A, as far as a Unix exit status holds it.
  EXPECT_EQ(program.waitExit(kWineStep), ExitStatus::exitedWith(0x3A)) << program.dump();
}

// A row's text without the blanks after it.
std::string trimmedRow(const PtyProgram& program, int row) {
  std::string text = program.rowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The rows where a text is found.
int rowsWith(const PtyProgram& program, std::string_view text) {
  int rows = 0;
  for (int row = 1; row <= kRows; ++row) {
    if (program.rowText(row).find(text) != std::string::npos) ++rows;
  }
  return rows;
}

// A row of one of the record's tables ends with its frame; anything after
// it is left over from the screen below.
bool endsAtItsFrame(const std::string& row) {
  if (row.find("║") == std::string::npos) return true;
  for (std::string_view frame : {"║", "╗", "╝", "╢", "╣"}) {
    if (row.ends_with(frame)) return true;
  }
  return false;
}

// Wine's console does not draw the user's screen buffer again when the
// program gives it back: the record must not land over the program's last
// screen (the exit screen's credit line, the title bar).
TEST_P(WineSmoke, TheRecordIsPrintedOnAClearedScreen) {
  PtyProgram program(underWine(GetParam()));
  ASSERT_TRUE(completesTheInputTable(program));
  program.send(keys::F10);
  ASSERT_TRUE(shows(program, kMenuTitle));
  program.send(keys::Enter);
  ASSERT_TRUE(shows(program, "Нажмите любую клавишу"));
  EXPECT_TRUE(program.screen().find(kRecordsInputRow)) << program.dump();
  EXPECT_EQ(rowsWith(program, kCredit), 1) << program.dump();
  EXPECT_EQ(rowsWith(program, "Р А С Ч Е Т"), 0) << program.dump();
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_TRUE(endsAtItsFrame(trimmedRow(program, row))) << "row " << row << "\n"
                                                          << program.dump();
  }
  // The prompt on a row of its own, after the record's last line.
  const std::optional<std::pair<int, int>> prompt = program.screen().find("Нажмите любую клавишу");
  ASSERT_TRUE(prompt.has_value());
  EXPECT_EQ(trimmedRow(program, prompt->first), "Нажмите любую клавишу") << program.dump();
  for (int row = prompt->first + 1; row <= kRows; ++row) {
    EXPECT_EQ(trimmedRow(program, row), "") << "row " << row << "\n" << program.dump();
  }
  program.send(" ");
  EXPECT_EQ(program.waitExit(kWineStep), ExitStatus::exitedWith(0)) << program.dump();
}

INSTANTIATE_TEST_SUITE_P(Console, WineSmoke, ::testing::Bool(), variableName);

// The cell's character and colours, with Wine's console's way with black
// (left as the terminal's own background) and grey (its own foreground)
// taken as what they stand for.
std::string shownCell(const CellView& cell) {
  const int fg = cell.fg == kDefaultColour ? 7 : cell.fg;
  const int bg = cell.bg == kDefaultColour ? 0 : cell.bg;
  return cell.ch + " " + std::to_string(fg) + "/" + std::to_string(bg);
}

// The first cell where the two screens differ (rows first..last), or "".
std::string firstDifference(const PtyProgram& wine, const PtyProgram& unix, int first, int last) {
  for (int row = first; row <= last; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const std::string a = shownCell(wine.cellAt(row, col));
      const std::string b = shownCell(unix.cellAt(row, col));
      if (a != b)
        return "row " + std::to_string(row) + " col " + std::to_string(col) + ": " + a + " for " +
               b;
    }
  }
  return "";
}

// A whole calculation typed ahead at once into both builds: the data, the
// approximations, the fluxes of rows 2 to 5 read off the steel curve of
// calculation_e2e_test.cpp at the voltages those rows show, then Space.
const std::string kCalculation =
    valuesEntered({"1200",  "6",     "0",     "5",     "400",   "3",     "250",   "1.500",
                   "-200",  "-1.37", "-50",   "-.600", "1.227", "-1.00", "-.244", "1.100",
                   "-.868", "-.205", "1.052", "-.821", "-.218", "1.031", "-.807", "-.205"}) +
    std::string(keys::Space);

TEST(WineSmokeAgainstUnix, TheFirstScreenAndAWholeCalculationAreCellExact) {
  PtyProgram wine(underWine(false));
  PtyProgram unix;
  ASSERT_TRUE(showsInRow(wine, kEntryRow, std::string(kEntryMarker), kWineStart));
  ASSERT_TRUE(waitsForEntry(unix));
  EXPECT_EQ(firstDifference(wine, unix, 1, kRows), "") << wine.dump();
  wine.send(kCalculation);
  unix.send(kCalculation);
  ASSERT_TRUE(unix.waitForText(25, kCalculationEndedText)) << unix.dump();
  ASSERT_TRUE(showsInRow(wine, 25, kCalculationEndedText));
  ASSERT_TRUE(unix.settle());
  // The status line blinks, each build in its own phase: its text only.
  EXPECT_EQ(firstDifference(wine, unix, 1, kRows - 1), "") << wine.dump();
  EXPECT_EQ(wine.rowText(kRows), unix.rowText(kRows));
}

}  // namespace
}  // namespace magcircuit::e2e
