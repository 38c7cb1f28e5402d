// SPDX-License-Identifier: MIT
#include "terminal/windows/console_terminal.h"

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>

#include "screen/blink.h"
#include "terminal/charset.h"
#include "terminal/renderer.h"
#include "terminal/term_size.h"
#include "terminal/tone_queue.h"
#include "terminal/wait_timing.h"
#include "terminal/windows/cell_output.h"
#include "terminal/windows/console_takeover.h"
#include "terminal/windows/ctrl_events.h"
#include "terminal/windows/input_events.h"
#include "terminal/windows/utf16.h"

namespace magcircuit {
namespace {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using wincon::ConsoleApi;

constexpr DWORD kSequenceOutputMode =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
// Cells are written in place; text at the cursor is only the bell.
constexpr DWORD kCellOutputMode = ENABLE_PROCESSED_OUTPUT;
constexpr std::string_view kHideCursor = "\x1b[?25l";

// The console wait's timeout: INFINITE when nothing is due.
DWORD waitTimeout(std::optional<TimePoint> due) {
  const std::optional<long long> ms = sleepMilliseconds(due);
  return ms ? static_cast<DWORD>(*ms) : INFINITE;
}

// Some consoles take ENABLE_VIRTUAL_TERMINAL_PROCESSING and then write the
// sequences out as text (Wine 8 does). A cursor movement written into a
// buffer that is never shown tells, by where the cursor stands after it,
// without anything stray reaching the user's screen.
bool sequencesWork(ConsoleApi& console) {
  const HANDLE probe = console.createBuffer();
  if (probe == nullptr) return false;
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  // Row 2, column 3 (0-based 1 and 2): within any buffer a console gives.
  const bool moved = console.setOutputMode(probe, kSequenceOutputMode) &&
                     console.writeText(probe, L"\x1b[2;3H") && console.getInfo(probe, info) &&
                     info.dwCursorPosition.X == 2 && info.dwCursorPosition.Y == 1;
  console.closeBuffer(probe);
  return moved;
}

TermSize windowSize(const SMALL_RECT& window) {
  return TermSize{window.Right - window.Left + 1, window.Bottom - window.Top + 1};
}

// Where cell (1, 1) of the 80 x 25 screen lies: centred in a larger window.
COORD cellOneIn(const SMALL_RECT& window) {
  const TermSize size = windowSize(window);
  return COORD{static_cast<SHORT>(window.Left + std::max(0, (size.cols - kCols) / 2)),
               static_cast<SHORT>(window.Top + std::max(0, (size.rows - kRows) / 2))};
}

}  // namespace

struct ConsoleTerminal::State {
  State(ConsoleApi& c, std::unique_ptr<wincon::TonePlayer> t, ConsoleOptions o)
      : console(c), player(std::move(t)), options(o) {}

  void chooseOutput();
  void placeScreen();
  SMALL_RECT currentWindow() const { return takeover.window(); }
  void send(std::string_view utf8);
  void draw();
  void readInput();
  void resized();
  void checkInterrupt() const;
  void runTimers(TimePoint now);
  std::optional<TimePoint> nextTimer() const;
  void waitOnce(std::optional<TimePoint> until);
  void sleepUntil(TimePoint until);
  void ringDueBell(TimePoint now);

  ConsoleApi& console;
  std::unique_ptr<wincon::TonePlayer> player;
  ConsoleOptions options;

  wincon::ConsoleTakeover takeover{console};
  bool restored = false;

  bool sequences = false;
  std::optional<Renderer> renderer;  // the sequence path
  wincon::CellWriter cells;          // the cell path
  wincon::InputTranslator input;
  std::optional<Screen> frame;
  bool blinkVisible = true;
  BlinkTimer blink;

  std::vector<Key> keys;  // translated, not yet taken
  ToneQueue tones;
};

void ConsoleTerminal::State::chooseOutput() {
  sequences = !options.cellsOnly && sequencesWork(console) &&
              console.setOutputMode(takeover.buffer(), kSequenceOutputMode);
  if (!sequences) console.setOutputMode(takeover.buffer(), kCellOutputMode);
  if (sequences) {
    renderer.emplace(ColorMode::TrueColor, OutputCharset(), windowSize(currentWindow()),
                     options.tooSmall);
    send(kHideCursor);
  }
  placeScreen();
}

// Where the screen's cells lie in the window, for the output and the mouse.
void ConsoleTerminal::State::placeScreen() {
  const SMALL_RECT window = currentWindow();
  if (sequences) {
    // The renderer centres the screen and leaves spare rows out.
    input.setCellMap(COORD{window.Left, window.Top},
                     [this](int row, int col) { return renderer->screenCellAt(row, col); });
  } else {
    input.setOrigin(cellOneIn(window));
    cells.setOrigin(cellOneIn(window));
  }
}

void ConsoleTerminal::State::send(std::string_view utf8) {
  if (!utf8.empty()) console.writeText(takeover.buffer(), wincon::utf16FromUtf8(utf8));
}

void ConsoleTerminal::State::draw() {
  if (!frame) return;
  if (sequences) {
    send(renderer->render(*frame));
  } else {
    cells.present(console, takeover.buffer(), *frame, blinkVisible);
  }
}

void ConsoleTerminal::State::readInput() {
  std::vector<INPUT_RECORD> records;
  console.readInput(records);
  bool sizeChanged = false;
  for (const INPUT_RECORD& record : records) {
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) sizeChanged = true;
    input.translate(record, keys);
  }
  if (sizeChanged) resized();
  // Typed at a screen that cannot be seen: not meant for the program.
  if (renderer && renderer->tooSmall()) keys.clear();
}

void ConsoleTerminal::State::resized() {
  placeScreen();
  if (sequences) {
    send(renderer->resize(windowSize(currentWindow())));
  } else {
    cells.forget();
    draw();
  }
}

void ConsoleTerminal::State::checkInterrupt() const {
  if (wincon::ctrlEventNoted()) throw TerminalEnd{SIGINT};
}

std::optional<TimePoint> ConsoleTerminal::State::nextTimer() const {
  std::optional<TimePoint> due = blink.next();
  if (!player) due = earliest(due, tones.nextStart());
  return due;
}

void ConsoleTerminal::State::runTimers(TimePoint now) {
  if (blink.due(now)) {
    if (sequences) {
      send(renderer->toggleBlink());
    } else {
      blinkVisible = !blinkVisible;
      draw();
    }
    blink.toggled(now);
  }
  if (!player) ringDueBell(now);
}

void ConsoleTerminal::State::ringDueBell(TimePoint now) {
  // One bell per tone at the tone's start; the bell stands for the whole tone.
  if (tones.takeStarted(now) > 0 && !options.silent) console.writeText(takeover.buffer(), L"\a");
}

// One sleep until input, Ctrl+C, a timer or `until`, and what they bring.
// Input is read even while pausing: the console keeps signalling what is
// left unread, and a wait that returns at once would spin.
void ConsoleTerminal::State::waitOnce(std::optional<TimePoint> until) {
  checkInterrupt();
  const wincon::Wake wake = console.wait(waitTimeout(earliest(until, nextTimer())));
  if (wake == wincon::Wake::Failed) throw TerminalEnd{};
  checkInterrupt();
  if (wake == wincon::Wake::Input) readInput();
  runTimers(Clock::now());
}

void ConsoleTerminal::State::sleepUntil(TimePoint until) {
  waitUntil(until, [this](std::optional<TimePoint> due) { waitOnce(due); });
}

ConsoleTerminal::ConsoleTerminal(wincon::ConsoleApi& console,
                                 std::unique_ptr<wincon::TonePlayer> tones, ConsoleOptions options)
    : state_(std::make_unique<State>(console, std::move(tones), options)) {
  try {
    state_->takeover.take();
    state_->chooseOutput();
  } catch (...) {
    restore();
    throw;
  }
}

ConsoleTerminal::~ConsoleTerminal() {
  restore();
}

void ConsoleTerminal::restore() {
  State& s = *state_;
  if (s.restored) return;
  s.restored = true;
  if (s.player) s.player->finish();
  s.takeover.giveBack();
}

bool ConsoleTerminal::usesSequences() const {
  return state_->sequences;
}

void ConsoleTerminal::present(const Screen& screen) {
  State& s = *state_;
  if (!s.takeover.active()) return;
  s.frame = screen;
  const bool blinking = anythingBlinks(screen);
  if (!blinking) s.blinkVisible = true;  // a blink that starts again starts visible
  s.blink.frameShown(blinking, Clock::now());
  s.draw();
}

void ConsoleTerminal::takeKeys(std::vector<Key>& out) {
  State& s = *state_;
  s.checkInterrupt();
  s.readInput();
  for (Key& key : s.keys) out.push_back(std::move(key));
  s.keys.clear();
}

void ConsoleTerminal::waitForInput() {
  State& s = *state_;
  waitForKeys([&s] { return !s.keys.empty(); },
              [&s](std::optional<TimePoint> until) { s.waitOnce(until); });
}

void ConsoleTerminal::beep() {
  State& s = *state_;
  if (s.tones.full(Clock::now())) s.sleepUntil(s.tones.placeFreeAt(Clock::now()));
  s.tones.push(Clock::now());
  if (s.player) {
    s.player->play();
  } else {
    s.ringDueBell(Clock::now());
  }
}

void ConsoleTerminal::pause(std::chrono::milliseconds duration) {
  state_->sleepUntil(Clock::now() + duration);
}

void waitForAnyKey(wincon::ConsoleApi& console, std::string_view prompt) {
  DWORD saved = 0;
  const bool haveMode = console.getInputMode(saved);
  console.setInputMode(ENABLE_PROCESSED_INPUT);
  std::vector<INPUT_RECORD> records;
  console.readInput(records);  // typed before the prompt: not an answer to it
  console.writeText(console.userBuffer(), wincon::utf16FromUtf8(prompt));
  std::vector<Key> keys;
  wincon::InputTranslator input;
  while (keys.empty()) {
    if (console.wait(INFINITE) == wincon::Wake::Failed) break;
    records.clear();
    console.readInput(records);
    for (const INPUT_RECORD& record : records) {
      if (record.EventType == KEY_EVENT) input.translate(record, keys);
    }
  }
  if (haveMode) console.setInputMode(saved);
}

}  // namespace magcircuit
