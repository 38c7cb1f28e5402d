// SPDX-License-Identifier: MIT
#include "terminal/windows/console_terminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "terminal/tone_queue.h"
#include "terminal/windows/cell_output.h"
#include "terminal/windows/ctrl_events.h"
#include "terminal/windows/fake_console.h"

namespace magcircuit {
namespace {

using namespace std::chrono_literals;
using test::FakeConsole;
using test::keyDown;
using test::keyUp;
using test::mouseEvent;

constexpr DWORD kProgramInput =
    ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS;

ConsoleOptions cellsOnly(bool on) {
  ConsoleOptions options;
  options.cellsOnly = on;
  return options;
}

Screen blueScreen() {
  Screen screen;
  for (Cell& c : screen.cells) c = Cell{' ', 0x1F};
  return screen;
}

bool sameRect(const SMALL_RECT& a, const SMALL_RECT& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

int count(const std::wstring& text, std::wstring_view part) {
  int n = 0;
  for (auto at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The user's console before the program: a 120 x 30 window on a long
// buffer with text in it, colours of the user's own, a visible cursor.
struct UserConsole {
  explicit UserConsole(FakeConsole& c) : console(c) {
    console.user().cells[0].Char.UnicodeChar = L'C';
    console.user().cells[1].Char.UnicodeChar = L':';
    before = console.user();
    colors = console.colors;
    inputMode = console.inputMode;
  }
  // Empty when the console is as the user had it; names what differs otherwise.
  std::string fault() {
    std::string out;
    const FakeConsole::Buffer& now = console.user();
    if (console.active != console.userBuffer()) out += "the user's buffer is not shown; ";
    if (console.colors != colors) out += "colour table; ";
    if (console.inputMode != inputMode) out += "input mode; ";
    if (!sameRect(now.window, before.window)) out += "window; ";
    if (now.size.X != before.size.X || now.size.Y != before.size.Y) out += "buffer size; ";
    if (now.cursor.bVisible != before.cursor.bVisible || now.cursor.dwSize != before.cursor.dwSize)
      out += "cursor; ";
    if (now.outputMode != before.outputMode) out += "output mode; ";
    for (std::size_t i = 0; i < now.cells.size(); ++i) {
      if (now.cells[i].Char.UnicodeChar != before.cells[i].Char.UnicodeChar ||
          now.cells[i].Attributes != before.cells[i].Attributes) {
        out += "contents; ";
        break;
      }
    }
    for (const auto& [handle, buffer] : console.buffers) {
      if (handle != console.userBuffer() && buffer.open) out += "a buffer left open; ";
    }
    return out;
  }

  FakeConsole& console;
  FakeConsole::Buffer before;
  std::array<COLORREF, 16> colors;
  DWORD inputMode;
};

class FakeTones final : public wincon::TonePlayer {
 public:
  explicit FakeTones(int& plays, int& finishes) : plays_(plays), finishes_(finishes) {}
  void play() override { ++plays_; }
  void finish() override { ++finishes_; }

 private:
  int& plays_;
  int& finishes_;
};

TEST(ConsoleTerminal, TheProgramDrawsOnABufferOfItsOwnOf80x25InTheVgaColours) {
  for (bool sequences : {true, false}) {
    FakeConsole c;
    c.acceptsSequences = sequences;
    ConsoleTerminal t(c, nullptr, {});
    EXPECT_NE(c.active, c.userBuffer());
    EXPECT_EQ(c.shown().size.X, 80);
    EXPECT_EQ(c.shown().size.Y, 25);
    EXPECT_TRUE(sameRect(c.shown().window, SMALL_RECT{0, 0, 79, 24}));
    EXPECT_EQ(c.colors, wincon::vgaColorTable());
    EXPECT_FALSE(c.shown().cursor.bVisible);
    EXPECT_FALSE(c.ownBufferShownWithCursor) << "a caret at cell (1, 1) until it was hidden";
    EXPECT_EQ(c.inputMode, kProgramInput) << "no line input, echo or quick edit";
    EXPECT_EQ(t.usesSequences(), sequences);
    EXPECT_EQ((c.shown().outputMode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0, sequences);
  }
}

// Wine 8 takes ENABLE_VIRTUAL_TERMINAL_PROCESSING and writes the sequences
// out as text. A cursor movement in a buffer never shown tells it, and the
// screen then goes as cells; the user's screen and the program's own buffer
// never see the test.
TEST(ConsoleTerminal, AConsoleThatTakesSequencesWithoutDoingThemGetsCells) {
  for (bool does : {true, false}) {
    SCOPED_TRACE(does ? "sequences done" : "sequences written out as text");
    FakeConsole c;
    c.doesSequences = does;
    ConsoleTerminal t(c, nullptr, {});
    EXPECT_EQ(t.usesSequences(), does);
    t.present(blueScreen());
    if (!does) {
      EXPECT_EQ(c.cellAt(1, 1).Attributes, 0x1F) << "the screen written as cells";
      EXPECT_EQ(c.shown().text.find(L'\x1b'), std::wstring::npos);
    }
    EXPECT_EQ(c.user().text, L"");
    // Only the program's own buffer and the user's stay open.
    int open = 0;
    for (const auto& [handle, buffer] : c.buffers) open += buffer.open;
    EXPECT_EQ(open, 2);
  }
}

TEST(ConsoleTerminal, EveryWayOutGivesTheConsoleBackAsTheUserHadIt) {
  for (bool sequences : {true, false}) {
    SCOPED_TRACE(sequences ? "sequences" : "cells");
    {  // the normal end, restored twice
      FakeConsole c;
      c.acceptsSequences = sequences;
      UserConsole user(c);
      ConsoleTerminal t(c, nullptr, {});
      t.present(blueScreen());
      t.restore();
      EXPECT_EQ(user.fault(), "");
      t.restore();
      EXPECT_EQ(user.fault(), "");
      t.present(blueScreen());  // nothing more reaches the console
      EXPECT_EQ(user.fault(), "");
    }
    {  // an error leaving the program: the destructor
      FakeConsole c;
      c.acceptsSequences = sequences;
      UserConsole user(c);
      try {
        ConsoleTerminal t(c, nullptr, {});
        t.present(blueScreen());
        throw std::runtime_error("fault");
      } catch (const std::runtime_error&) {
      }
      EXPECT_EQ(user.fault(), "");
    }
  }
}

TEST(ConsoleTerminal, ColoursThatCannotBeReadAreNotChanged) {
  FakeConsole c;
  c.userInfoFails = true;
  const auto colors = c.colors;
  ConsoleTerminal t(c, nullptr, {});
  EXPECT_EQ(c.colors, colors) << "they could not be given back";
  t.restore();
  EXPECT_EQ(c.colors, colors);
}

TEST(ConsoleTerminal, CtrlCWakesTheWaitEndsTheProgramAndIsLeftToWindowsAfterTheEnd) {
  FakeConsole c;
  UserConsole user(c);
  ConsoleTerminal t(c, nullptr, {});
  EXPECT_FALSE(wincon::onCtrlEvent(CTRL_CLOSE_EVENT)) << "closing the window ends at once";
  EXPECT_TRUE(wincon::onCtrlEvent(CTRL_C_EVENT));
  EXPECT_EQ(c.wakes, 1);
  try {
    t.waitForInput();
    ADD_FAILURE() << "the wait went on";
  } catch (const TerminalEnd& end) {
    EXPECT_EQ(end.signal, SIGINT) << "Ctrl+C stops the run; it is not a console gone";
  }
  t.restore();
  EXPECT_EQ(user.fault(), "");
  EXPECT_FALSE(wincon::onCtrlEvent(CTRL_BREAK_EVENT)) << "the handler is gone";
}

TEST(ConsoleTerminal, CtrlBreakEndsTheProgramLikeCtrlC) {
  FakeConsole c;
  ConsoleTerminal t(c, nullptr, {});
  EXPECT_TRUE(wincon::onCtrlEvent(CTRL_BREAK_EVENT));
  std::vector<Key> keys;
  EXPECT_THROW(t.takeKeys(keys), TerminalEnd);
}

TEST(ConsoleTerminal, AConsoleThatGivesNoBufferIsLeftAsItWas) {
  FakeConsole c;
  c.givesBuffers = false;
  UserConsole user(c);
  EXPECT_THROW(ConsoleTerminal(c, nullptr, {}), TerminalEnd);
  EXPECT_EQ(user.fault(), "");
  EXPECT_FALSE(wincon::onCtrlEvent(CTRL_C_EVENT));
}

TEST(ConsoleCells, CharactersGoOutAsUnicodeAndTheBlinkBitNeverReachesTheConsole) {
  FakeConsole c;
  c.acceptsSequences = false;
  ConsoleTerminal t(c, nullptr, {});
  Screen screen = blueScreen();
  screen.at(1, 1) = Cell{0x96, 0x1F};    // Ц
  screen.at(2, 5) = Cell{0xC9, 0x02};    // ╔ green on black
  screen.at(3, 7) = Cell{0xDC, 0x4E};    // ▄ yellow on red
  screen.at(25, 80) = Cell{0xE8, 0xA8};  // ш blinking dark grey on green
  t.present(screen);
  struct Expect {
    int row, col;
    wchar_t ch;
    WORD attr;
  };
  for (const Expect& e :
       {Expect{1, 1, L'Ц', 0x1F}, Expect{1, 2, L' ', 0x1F}, Expect{2, 5, L'╔', 0x02},
        Expect{3, 7, L'▄', 0x4E}, Expect{25, 80, L'ш', 0x28}}) {
    EXPECT_EQ(c.cellAt(e.row, e.col).Char.UnicodeChar, e.ch) << e.row << "," << e.col;
    EXPECT_EQ(c.cellAt(e.row, e.col).Attributes, e.attr) << e.row << "," << e.col;
  }
  EXPECT_TRUE(c.shown().text.empty()) << "no sequences on the cell path";
}

TEST(ConsoleCells, OnlyTheRowsThatChangedAreWrittenAgain) {
  FakeConsole c;
  c.acceptsSequences = false;
  ConsoleTerminal t(c, nullptr, {});
  Screen screen = blueScreen();
  t.present(screen);
  // The first frame: cell (1, 1) alone, in other colours (a console that
  // sends a terminal only the colours that change then sends its real
  // ones), then the whole screen.
  ASSERT_EQ(c.cellWrites.size(), 2u);
  EXPECT_TRUE(sameRect(c.cellWrites[0], SMALL_RECT{0, 0, 0, 0}));
  EXPECT_TRUE(sameRect(c.cellWrites[1], SMALL_RECT{0, 0, 79, 24}));
  EXPECT_EQ(c.cellAt(1, 1).Attributes, 0x1F);
  screen.at(10, 3).ch = '7';
  screen.at(12, 80).ch = '8';
  t.present(screen);
  ASSERT_EQ(c.cellWrites.size(), 3u);
  EXPECT_TRUE(sameRect(c.cellWrites[2], SMALL_RECT{0, 9, 79, 11}));
  EXPECT_EQ(c.cellAt(12, 80).Char.UnicodeChar, L'8');
  t.present(screen);
  EXPECT_EQ(c.cellWrites.size(), 3u) << "nothing changed";
}

TEST(ConsoleCells, BlinkingCellsShowOnlyTheirBackgroundEveryOtherQuarterSecond) {
  FakeConsole c;
  c.acceptsSequences = false;
  ConsoleTerminal t(c, nullptr, {});
  Screen screen = blueScreen();
  screen.at(5, 5) = Cell{'X', 0xA8};
  t.present(screen);
  EXPECT_EQ(c.cellAt(5, 5).Attributes, 0x28);
  t.pause(375ms);
  EXPECT_EQ(c.cellAt(5, 5).Attributes, 0x22) << "hidden: foreground as the background";
  EXPECT_EQ(c.cellAt(5, 6).Attributes, 0x1F) << "other cells do not blink";
  t.pause(250ms);
  EXPECT_EQ(c.cellAt(5, 5).Attributes, 0x28);
  for (DWORD wait : c.waits) EXPECT_NE(wait, INFINITE);
}

TEST(ConsoleSequences, TheRendererDrawsInTrueColourAsUtf16) {
  FakeConsole c;
  ConsoleTerminal t(c, nullptr, {});
  Screen screen = blueScreen();
  screen.at(1, 1) = Cell{0x96, 0x1F};  // Ц
  t.present(screen);
  const std::wstring& text = c.shown().text;
  EXPECT_EQ(text.rfind(L"\x1b[?25l", 0), 0u) << "the cursor hidden first";
  EXPECT_NE(text.find(L"38;5;231"), std::wstring::npos) << "white, exactly, by its index";
  EXPECT_NE(text.find(L"48;2;0;0;170"), std::wstring::npos);
  EXPECT_NE(text.find(L"Ц"), std::wstring::npos);
  EXPECT_TRUE(c.cellWrites.empty());
}

TEST(ConsoleSequences, TheLegacyOptionWritesCellsWhereSequencesWouldBeTaken) {
  FakeConsole c;
  ConsoleTerminal t(c, nullptr, cellsOnly(true));
  EXPECT_FALSE(t.usesSequences());
  EXPECT_EQ(c.shown().outputMode & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
  t.present(blueScreen());
  EXPECT_FALSE(c.cellWrites.empty());
  EXPECT_TRUE(c.shown().text.empty());
}

TEST(ConsoleSequences, AWindowThatKeepsItsSizeGetsTheScreenCentredAndClicksFollowIt) {
  FakeConsole c;
  ConsoleTerminal t(c, nullptr, {});
  t.present(blueScreen());
  c.resizeWindow(100, 30);
  c.queue({mouseEvent(10, 2, FROM_LEFT_1ST_BUTTON_PRESSED)});
  t.waitForInput();
  std::vector<Key> keys;
  t.takeKeys(keys);
  EXPECT_EQ(keys, std::vector<Key>{Key::click(1, 1)});
  EXPECT_NE(c.shown().text.find(L"\x1b[3;11H"), std::wstring::npos) << "row 1 drawn at 3, 11";
}

TEST(ConsoleSequences, AWindowOf24RowsShowsTheScreenWithoutASpareRowAndClicksSkipIt) {
  FakeConsole c;
  ConsoleTerminal t(c, nullptr, {});
  t.present(blueScreen());
  c.resizeWindow(80, 24);
  c.queue({mouseEvent(0, 0, FROM_LEFT_1ST_BUTTON_PRESSED), mouseEvent(0, 0, 0),
           mouseEvent(79, 1, FROM_LEFT_1ST_BUTTON_PRESSED), mouseEvent(79, 1, 0),
           mouseEvent(0, 23, FROM_LEFT_1ST_BUTTON_PRESSED)});
  t.waitForInput();
  std::vector<Key> keys;
  t.takeKeys(keys);
  EXPECT_EQ(keys, (std::vector<Key>{Key::click(1, 1), Key::click(3, 80), Key::click(25, 1)}))
      << "row 2, blank, left out";
  EXPECT_EQ(c.shown().text.find(L"80 x 25"), std::wstring::npos) << "no too-small message";
}

TEST(ConsoleSequences, AWindowTooSmallShowsTheMessageAndKeysTypedAtItAreDropped) {
  FakeConsole c;
  ConsoleOptions options;
  options.tooSmall = [](int cols, int rows) {
    return std::vector<std::string>{"at least 80 x 25, not " + std::to_string(cols) + " x " +
                                    std::to_string(rows)};
  };
  ConsoleTerminal t(c, nullptr, options);
  t.present(blueScreen());
  c.resizeWindow(70, 20);
  c.queue({keyDown('5', 0x06, '5')});
  EXPECT_THROW(t.waitForInput(), FakeConsole::WouldBlock);
  EXPECT_NE(c.shown().text.find(L"at least 80 x 25, not 70 x 20"), std::wstring::npos);
  std::vector<Key> keys;
  t.takeKeys(keys);
  EXPECT_TRUE(keys.empty());
}

TEST(ConsoleInput, KeysArriveInOrderAndAnIdleWaitHasNoTimeout) {
  FakeConsole c;
  ConsoleTerminal t(c, nullptr, {});
  t.present(blueScreen());
  c.queue({keyDown(VK_F1, 0x3B, 0), keyUp(VK_F1, 0x3B, 0), keyDown(VK_OEM_1, 0x27, L'ж'),
           keyUp(VK_OEM_1, 0x27, L'ж')});
  t.waitForInput();
  std::vector<Key> keys;
  t.takeKeys(keys);
  EXPECT_EQ(keys, (std::vector<Key>{Key::extended(59, 1), Key::ordinary(0xA6)}));
  EXPECT_THROW(t.waitForInput(), FakeConsole::WouldBlock) << "nothing due: the wait has no end";
}

TEST(ConsoleInput, KeysTypedDuringAPauseStayQueued) {
  FakeConsole c;
  ConsoleTerminal t(c, nullptr, {});
  c.typeNow({keyDown('1', 0x02, '1')});
  t.pause(30ms);
  std::vector<Key> keys;
  t.takeKeys(keys);
  EXPECT_EQ(keys, std::vector<Key>{Key::ordinary('1')});
}

TEST(ConsoleTone, WithoutASoundDeviceTheBellRingsOncePerToneAtItsStart) {
  FakeConsole c;
  ConsoleTerminal t(c, nullptr, {});
  t.beep();
  t.beep();
  EXPECT_EQ(count(c.shown().text, L"\a"), 1) << "the second tone waits for the first";
  t.pause(150ms);
  EXPECT_EQ(count(c.shown().text, L"\a"), 1);
  t.pause(200ms);
  EXPECT_EQ(count(c.shown().text, L"\a"), 2);
}

TEST(ConsoleTone, SilentBeepsRingNothingButStillTakeTheirTime) {
  FakeConsole c;
  ConsoleOptions options;
  options.silent = true;
  ConsoleTerminal t(c, nullptr, options);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < ToneQueue::kPlaces + 1; ++i) t.beep();
  EXPECT_GE(std::chrono::steady_clock::now() - start, kToneLength) << "the 33rd waits for a place";
  t.pause(10ms);
  EXPECT_EQ(count(c.shown().text, L"\a"), 0);
}

TEST(ConsoleTone, ASoundDevicePlaysEachToneAndIsClosedAtTheEnd) {
  FakeConsole c;
  int plays = 0;
  int finishes = 0;
  ConsoleTerminal t(c, std::make_unique<FakeTones>(plays, finishes), {});
  t.beep();
  t.beep();
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(count(c.shown().text, L"\a"), 0);
  t.restore();
  t.restore();
  EXPECT_EQ(finishes, 1);
}

TEST(ConsoleEndWait, OnlyAKeyTypedAfterTheMessageCountsAndModifiersAloneDoNot) {
  FakeConsole c;
  const DWORD before = c.inputMode;
  c.typeNow({keyDown(VK_RETURN, 0x1C, '\r')});  // the Enter that ended the program
  c.queue({keyDown(VK_SHIFT, 0x2A, 0, SHIFT_PRESSED), keyUp(VK_SHIFT, 0x2A, 0)});
  c.queue({keyDown(VK_SPACE, 0x39, ' ')});
  waitForAnyKey(c, "Нажмите любую клавишу");
  ASSERT_EQ(c.waits.size(), 2u);
  EXPECT_EQ(c.userTextAtWaits[0], L"Нажмите любую клавишу") << "on the user's console, first";
  EXPECT_EQ(c.inputMode, before);
}

}  // namespace
}  // namespace magcircuit
