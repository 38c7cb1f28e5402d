// SPDX-License-Identifier: MIT
#pragma once
// What the end-to-end tests know of the program's screens: the texts and
// colours they look for, the waits that bring the program to a screen, and
// the comparison of two screens cell by cell.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "circuit/table_lines.h"  // where the iteration table's cells stand
#include "e2e/harness.h"
#include "screen/cells.h"
#include "screen/cp866.h"

namespace magcircuit::e2e {

// ---------------------------------------------------------------------------
// Texts

// Row 1, the title bar: columns 1..12, 13..66 and 67..79.
inline constexpr std::string_view kHelpKeyLabel = "  F1-ПОМОЩЬ ";
inline constexpr std::string_view kTitle = "       Р А С Ч Е Т   М А Г Н И Т Н Ы Х   Ц Е П Е Й    ";
inline constexpr std::string_view kExitKeyLabel = "  F10-ВЫХОД  ";

// Parts of the status line: the phases' titles, and how the calculation ended.
inline constexpr std::string_view kInputTitle = "В В О Д   М Д С";
inline constexpr std::string_view kApproximationTitle = "З А Д А Н И Е";
inline constexpr std::string_view kIterationTitle = "П О С Л Е Д О В А Т Е Л Ь Н Ы Е";
inline constexpr std::string_view kDivergedText = "Р А С Х О Д И Т С Я";
inline constexpr std::string_view kTooManyIterationsText = "М Н О Г О  И Т Е Р А Ц И Й";
inline constexpr std::string_view kCalculationEndedText = "О К О Н Ч Е Н";
// The status line once the calculation has ended: Enter would end the program.
inline constexpr std::string_view kEndTexts[] = {kDivergedText, kTooManyIterationsText,
                                                 kCalculationEndedText};

inline constexpr std::string_view kInputHelpText = "Ввод МДС и Rмагнитных";
inline constexpr std::string_view kHelpHint = "F5 - о программе";
inline constexpr std::string_view kAboutText = "Анализ магнитных цепей";
inline constexpr std::string_view kMenuTitle = "Что делать ?";
inline constexpr std::string_view kRepeatItem = "Повторить ввод";
inline constexpr std::string_view kFinishItem = "Закончить";
// The exit screen's credit line, printed on a normal end only.
inline constexpr std::string_view kCredit = "Разработчики magcircuit";

// The entry's marker, and where the input phase's first entry stands.
inline constexpr std::string_view kEntryMarker = "▄";
inline constexpr int kEntryRow = 15;
inline constexpr int kEntryCol = 17;

// ---------------------------------------------------------------------------
// Colours: DOS colour numbers and attribute bytes.

inline constexpr int kGreen = 2;
inline constexpr int kDarkGrey = 8;
inline constexpr int kGreenOnBlack = 0x02;
inline constexpr int kGreyOnBlack = 0x07;
inline constexpr int kWhiteOnBlue = 0x1F;
inline constexpr int kGreenOnGreen = 0x22;
inline constexpr int kDarkGreyOnGreen = 0x28;
inline constexpr int kWhiteOnGreen = 0x2F;  // the about screen
inline constexpr int kBlackOnCyan = 0x30;   // the help screen
inline constexpr int kBlackOnGrey = 0x70;

// ---------------------------------------------------------------------------
// Waits

// Waits until the title bar stands at (row, col) (elsewhere than 1, 1 on a
// larger terminal) and drawing has stopped.
inline ::testing::AssertionResult showsTitleAt(PtyProgram& program, int row = 1, int col = 1) {
  const auto titled = [row, col](const TermScreen& s) {
    return s.rowText(row, col, col + 11) == kHelpKeyLabel;
  };
  if (!program.waitUntil(titled) || !program.settle()) {
    return ::testing::AssertionFailure() << "no title bar:\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

// Waits for the input phase's first entry and the end of its drawing.
inline ::testing::AssertionResult waitsForEntry(PtyProgram& program) {
  const bool marked = program.waitUntil(
      [](const TermScreen& s) { return s.cellAt(kEntryRow, kEntryCol).ch == kEntryMarker; });
  if (!marked || !program.settle()) {
    return ::testing::AssertionFailure() << "no entry waiting:\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

// Waits for the first entry, types a text into it and waits for its echo.
inline ::testing::AssertionResult typedIntoEntry(PtyProgram& program, std::string_view text) {
  if (auto waiting = waitsForEntry(program); !waiting) return waiting;
  program.send(text);
  if (!program.waitForText(kEntryRow, std::string(text) + std::string(kEntryMarker)) ||
      !program.settle()) {
    return ::testing::AssertionFailure() << "no echo of " << text << ":\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

// Sends a key, then waits for the text to appear and drawing to stop.
inline ::testing::AssertionResult opens(PtyProgram& program, std::string_view key,
                                        std::string_view text) {
  program.send(key);
  if (!program.waitForScreenText(text) || !program.settle()) {
    return ::testing::AssertionFailure() << "\"" << text << "\" not shown:\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

// Sends a key, then waits for the text to go away and drawing to stop.
inline ::testing::AssertionResult closes(PtyProgram& program, std::string_view key,
                                         std::string_view text) {
  program.send(key);
  const bool gone = program.waitUntil([text](const TermScreen& s) { return !s.find(text); });
  if (!gone || !program.settle()) {
    return ::testing::AssertionFailure() << "\"" << text << "\" still shown:\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult menuOpen(PtyProgram& program) {
  return opens(program, keys::F10, kMenuTitle);
}

// A window that grows from the screen's centre over the first entry: the key
// that opens it, the cell its first pass colours, and a text that stands in
// it only once its last pass has been shown.
struct GrowingWindow {
  std::string_view key;
  int row;
  int col;
  int attr;
  std::string_view text;
};
inline constexpr GrowingWindow kGrowingHelp{keys::F1, 13, 39, kBlackOnCyan, kInputHelpText};
inline constexpr GrowingWindow kGrowingAbout{keys::F5, 13, 40, kWhiteOnGreen, kAboutText};

// Sends the window's key and waits until its first pass stands, long before
// the window is complete.
inline ::testing::AssertionResult growthBegins(PtyProgram& program, const GrowingWindow& window) {
  program.send(window.key);
  const bool begun = program.waitUntil(
      [&](const TermScreen& s) { return s.cellAt(window.row, window.col).attr() == window.attr; });
  if (!begun) return ::testing::AssertionFailure() << "no window growing:" << program.dump();
  return ::testing::AssertionSuccess();
}

// Reads all the program has written so far and tells whether the window is
// still growing. Right after a key is sent, that output holds everything
// written before the key reached the terminal, so a window still growing
// there means the key came during the growth; on a machine too slow for
// that, a test that meant to type into the growth fails instead of testing
// keys typed after it.
inline ::testing::AssertionResult stillGrowing(PtyProgram& program, const GrowingWindow& window) {
  program.pump(Ms(0));
  if (program.screen().find(window.text)) {
    return ::testing::AssertionFailure() << "the window had finished growing:" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

// The program ended as it should by itself: status 0, the terminal given
// back, the credit line printed.
inline ::testing::AssertionResult endedThroughExitScreen(PtyProgram& program) {
  const std::optional<ExitStatus> status = program.waitExit();
  if (status != ExitStatus::exitedWith(0)) {
    return ::testing::AssertionFailure() << status << program.dump();
  }
  const std::string fault = program.terminalRestoreFault();
  if (!fault.empty()) return ::testing::AssertionFailure() << fault;
  if (!program.screen().find(kCredit)) {
    return ::testing::AssertionFailure() << "no credit line:" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

// The six input values as 1, then branch 1's voltage as 50: the program
// waits for branch 1's flux, where 0 or a negative flux is refused with a beep.
inline void typeUpToTheFirstFlux(PtyProgram& program) {
  for (int i = 0; i < 6; ++i) {
    program.send("1");
    program.send(keys::Enter);
  }
  program.send("50");
  program.send(keys::Enter);
  program.settle();
}

// F10, then Enter on "Закончить": the program ends through its exit screen.
inline ::testing::AssertionResult finishChosen(PtyProgram& program) {
  if (auto open = menuOpen(program); !open) return open;
  program.send(keys::Enter);
  return endedThroughExitScreen(program);
}

// ---------------------------------------------------------------------------
// A suite whose cases end the program by fatal signals (SIGSEGV, SIGABRT ...),
// which would leave core files behind: none are written while it runs.
template <typename Case>
class EndsByFatalSignals : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
  }
};

// ---------------------------------------------------------------------------
// Screens compared

// The emulated 80 x 25 screen as cells of the program's own model: each
// character back in code page 866 ('?' where it has none), each colour pair
// as its attribute byte. A cell without an attribute byte fails the test.
inline Screen modelOf(const PtyProgram& program) {
  Screen s;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const CellView view = program.cellAt(row, col);
      const std::string code = cp(view.ch);
      const int attr = view.attr();
      EXPECT_GE(attr, 0) << "no attribute byte at " << row << "," << col << ": " << view;
      s.at(row, col) = Cell{static_cast<std::uint8_t>(code.size() == 1 ? code[0] : '?'),
                            static_cast<std::uint8_t>(attr)};
    }
  }
  return s;
}

// A cell left out of a comparison.
using CellSkipped = std::function<bool(int row, int col)>;

// Empty when every cell that is not skipped agrees in character and
// attribute; else the first few cells that differ.
inline std::string differences(const Screen& actual, const Screen& expected,
                               const CellSkipped& skip = nullptr) {
  std::string out;
  int listed = 0;
  for (int row = 1; row <= kRows && listed < 8; ++row) {
    for (int col = 1; col <= kCols && listed < 8; ++col) {
      if (skip && skip(row, col)) continue;
      const Cell a = actual.at(row, col);
      const Cell e = expected.at(row, col);
      if (a == e) continue;
      out += std::to_string(row) + "," + std::to_string(col) + ": " +
             utf8(std::string(1, static_cast<char>(a.ch))) + "/" + std::to_string(a.attr) +
             " instead of " + utf8(std::string(1, static_cast<char>(e.ch))) + "/" +
             std::to_string(e.attr) + "\n";
      ++listed;
    }
  }
  return out;
}

}  // namespace magcircuit::e2e
