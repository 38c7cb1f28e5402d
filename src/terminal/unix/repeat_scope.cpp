// SPDX-License-Identifier: MIT
// Which characters REP may follow on a terminal. The terminal database's
// rep says only that the terminal takes the sequence; many that claim
// xterm's description repeat nothing but ASCII after it (tmux 3.3a), and
// xterm itself repeats only characters below 256. Any character is repeated
// only where the terminal has named itself as one of those that do, each
// from its own change history:
//   kitty from 0.18 (2020), VTE from 0.52 (2018), alacritty from its first
//   releases (2017), foot and WezTerm from their first releases.
// Inside tmux and screen the multiplexer redraws the screen itself, so only
// ASCII is repeated whatever stands behind it.
#include <array>
#include <string_view>

#include "terminal/repeat_scope.h"
#include "terminal/unix/terminal_profile.h"

namespace magcircuit {
namespace {

// An XTVERSION answer ("kitty(0.26.5)", "WezTerm 20230712", "foot(1.13.1)",
// "VTE(7600)") of a terminal that repeats any character.
bool namesAnyRepeater(std::string_view answer) {
  constexpr std::array<std::string_view, 4> kAlways = {"kitty", "foot", "WezTerm", "alacritty"};
  for (std::string_view name : kAlways) {
    if (answer.starts_with(name)) return true;
  }
  return answer.starts_with("VTE") && versionNumber(answer) >= 5200;
}

// The environment's word, where an emulator left its marker or TERM is its
// own description.
bool markedAnyRepeater(const TerminalProfile& p) {
  if (!p.kittyWindowId.empty() || p.termProgram == "WezTerm") return true;
  if (!p.vteVersion.empty() && versionNumber(p.vteVersion) >= 5200) return true;
  for (std::string_view term : {"xterm-kitty", "foot", "alacritty", "wezterm"}) {
    if (p.term.starts_with(term)) return true;
  }
  return false;
}

}  // namespace

RepeatScope TerminalProfile::repeatScope(std::string_view versionAnswer) const {
  if (!repeatCharacter) return RepeatScope::None;
  if (multiplexer()) return RepeatScope::Ascii;
  if (markedAnyRepeater(*this) || namesAnyRepeater(versionAnswer)) return RepeatScope::Any;
  return RepeatScope::Ascii;
}

}  // namespace magcircuit
