#pragma once
// The real terminal: raw keyboard, alternate screen, the cells drawn as
// UTF-8 with colours. Gives the terminal back as it found it.
#include <memory>

#include "screen/terminal.h"

namespace magcircuit {

// The terminal went away or a signal asked the program to stop.
struct TerminalEnd {
  int signal = 0;  // 0 when the terminal closed
};

class TtyTerminal final : public Terminal {
 public:
  TtyTerminal();  // takes over stdin/stdout, which must be a terminal
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  void present(const Screen& screen) override;
  void takeKeys(std::vector<Key>& out) override;
  void waitForInput() override;
  void beep() override;
  void pause(std::chrono::milliseconds duration) override;

  // Leaves the alternate screen and restores the terminal's modes; safe to call twice.
  void restore();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace magcircuit
