// SPDX-License-Identifier: MIT
#pragma once
// The real terminal: raw keyboard, alternate screen, the cells drawn with
// colours through the renderer, the beep, the signals. Gives the terminal
// back as it found it on every way out.
#include <memory>

#include "screen/terminal.h"
#include "terminal/renderer.h"
#include "terminal/unix/beeper.h"
#include "terminal/unix/terminal_profile.h"

namespace magcircuit {

// What main() tells the backend.
struct TtyOptions {
  TerminalProfile profile;
  BeepMode beep = BeepMode::Tone;
  // What a terminal smaller than the screen shows instead.
  TooSmallText tooSmall;
  // The terminal the screen is drawn on: standard output, or the
  // controlling terminal when standard output goes elsewhere.
  int screenFd = 1;
};

class TtyTerminal final : public Terminal {
 public:
  // Takes over stdin and options.screenFd, which must be a terminal.
  explicit TtyTerminal(TtyOptions options);
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  void present(const Screen& screen) override;
  // Reads on however much waits, a bounded amount per call, and acts on the
  // signals caught meanwhile, so it may throw TerminalEnd too.
  void takeKeys(std::vector<Key>& out) override;
  // Throws TerminalEnd when an ending signal came or the terminal went away.
  void waitForInput() override;
  void beep() override;
  // Handles signals meanwhile, so it may throw TerminalEnd too.
  void pause(std::chrono::milliseconds duration) override;

  // Lets a sounding tone end, leaves the alternate screen and restores the
  // terminal's modes; safe to call twice.
  void restore();
  // A text for stdout or stderr in the terminal's character set
  // (UTF-8 in, converted where the locale is not UTF-8).
  std::string localText(std::string_view utf8) const;
  // The terminal hung up or stopped taking output (on the way out too).
  bool outputGone() const;
  // The first ending signal caught and not acted on yet (one that came
  // after the program's last wait), or 0; after restore() too.
  int takeEndingSignal();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace magcircuit
