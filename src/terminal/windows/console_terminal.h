// SPDX-License-Identifier: MIT
#pragma once
// The Windows console: the program's own screen buffer of 80 x 25, its keys
// from the console's input events, the cells drawn through the renderer's
// virtual-terminal sequences where the console takes them and as console
// cells elsewhere, the beep. Gives the console back as it found it (the
// user's screen buffer, modes, colours, window and cursor) on every way out.
#include <memory>
#include <string_view>

#include "screen/terminal.h"
#include "terminal/renderer.h"
#include "terminal/windows/console_api.h"
#include "terminal/windows/tone_player.h"

namespace magcircuit {

struct ConsoleOptions {
  // Console cells even where virtual-terminal sequences are taken
  // (MAGCIRCUIT_LEGACY_CONSOLE=1: old consoles that accept but misdraw them).
  bool cellsOnly = false;
  // No tone and no bell: each beep only takes its time.
  bool silent = false;
  // What a window smaller than the screen shows (the sequence path).
  TooSmallText tooSmall;
};

class ConsoleTerminal final : public Terminal {
 public:
  // `tones` may be null: the console's bell stands for each tone then
  // (unless silent).
  ConsoleTerminal(wincon::ConsoleApi& console, std::unique_ptr<wincon::TonePlayer> tones,
                  ConsoleOptions options);
  ~ConsoleTerminal() override;
  ConsoleTerminal(const ConsoleTerminal&) = delete;
  ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

  void present(const Screen& screen) override;
  // Throws TerminalEnd after Ctrl+C or Ctrl+Break.
  void takeKeys(std::vector<Key>& out) override;
  void waitForInput() override;
  void beep() override;
  void pause(std::chrono::milliseconds duration) override;

  // Lets a sounding tone end and gives the console back; safe to call twice.
  void restore();
  // The screen goes out as virtual-terminal sequences (not as console cells).
  bool usesSequences() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// After the end, in a console of the program's own: the input typed so
// far is dropped (it was not typed at the prompt), the prompt (UTF-8) is
// written on the console, whatever standard output is, and the wait is for
// one key (modifiers alone do not count).
void waitForAnyKey(wincon::ConsoleApi& console, std::string_view prompt);

}  // namespace magcircuit
