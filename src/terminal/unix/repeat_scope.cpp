// SPDX-License-Identifier: MIT
// Which characters REP may follow on a terminal. The terminal database's
// rep says only that the terminal takes the sequence; many that claim
// xterm's description repeat nothing but ASCII after it (tmux 3.3a). Any
// character is repeated only where the terminal has named itself as one of
// those that do, each from its own change history:
//   xterm from patch 357 (2020), whose REP took only Latin-1 before;
//   konsole as measured in 22.12.3 (KONSOLE_VERSION 221203, Debian 12's;
//   earlier versions not checked);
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

constexpr int kXtermRepeatsAny = 357;       // patch number
constexpr int kVteRepeatsAny = 5200;        // 0.52
constexpr int kKonsoleRepeatsAny = 221203;  // 22.12.3

// xterm's own name and patch ("XTerm(379)"), as XTERM_VERSION and its
// XTVERSION answer give it.
bool xtermRepeatsAny(std::string_view name) {
  return name.starts_with("XTerm(") && versionNumber(name) >= kXtermRepeatsAny;
}

// An XTVERSION answer ("kitty(0.26.5)", "WezTerm 20230712", "foot(1.13.1)",
// "VTE(7600)", "XTerm(379)") of a terminal that repeats any character.
bool namesAnyRepeater(std::string_view answer) {
  constexpr std::array<std::string_view, 4> kAlways = {"kitty", "foot", "WezTerm", "alacritty"};
  for (std::string_view name : kAlways) {
    if (answer.starts_with(name)) return true;
  }
  if (xtermRepeatsAny(answer)) return true;
  return answer.starts_with("VTE") && versionNumber(answer) >= kVteRepeatsAny;
}

// The environment's word, where an emulator left its marker or TERM is its
// own description.
bool markedAnyRepeater(const TerminalProfile& p) {
  if (!p.kittyWindowId.empty() || p.termProgram == "WezTerm") return true;
  if (xtermRepeatsAny(p.xtermVersion)) return true;
  if (!p.konsoleVersion.empty() && versionNumber(p.konsoleVersion) >= kKonsoleRepeatsAny) {
    return true;
  }
  if (!p.vteVersion.empty() && versionNumber(p.vteVersion) >= kVteRepeatsAny) return true;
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
