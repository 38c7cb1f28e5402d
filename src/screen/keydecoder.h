#pragma once
// Turns the bytes a terminal sends into the program's keys.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key.h"

namespace magcircuit {

// Terminal families whose function-key sequences differ. Chosen from TERM.
enum class TerminalFlavor { Xterm, Rxvt, LinuxConsole };
TerminalFlavor flavorFromTerm(std::string_view term);

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  explicit KeyDecoder(TerminalFlavor flavor = TerminalFlavor::Xterm) : flavor_(flavor) {}

  // Bytes read at time now; the keys they complete are appended to out.
  void feed(std::string_view bytes, Clock::time_point now, std::vector<Key>& out);
  // When undecided bytes (a lone Esc, a cut sequence) must be resolved.
  std::optional<Clock::time_point> deadline() const;
  // Resolves what is pending once its deadline has passed.
  void expire(Clock::time_point now, std::vector<Key>& out);

 private:
  TerminalFlavor flavor_;
  std::string pending_;
  Clock::time_point pendingSince_{};
};

}  // namespace magcircuit
