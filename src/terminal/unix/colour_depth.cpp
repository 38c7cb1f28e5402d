// SPDX-License-Identifier: MIT
// The colour depth of a terminal: the deepest that anything the program can
// learn of it vouches for, so that the VGA colours are shown exactly
// wherever they can be.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/unix/linux_console.h"
#include "terminal/unix/terminal_profile.h"

namespace magcircuit {
namespace {

// What the emulator's own markers vouch for; Ansi16 when none does. Each
// emulator named here shows 24-bit colours since the version given.
ColorMode markerDepth(const TerminalProfile& p) {
  if (!p.xtermVersion.empty()) {
    // xterm: direct colour since patch 331, the 256 colours long before.
    return versionNumber(p.xtermVersion) >= 331 ? ColorMode::TrueColor : ColorMode::Xterm256;
  }
  if (!p.vteVersion.empty()) {
    return versionNumber(p.vteVersion) >= 3600 ? ColorMode::TrueColor : ColorMode::Xterm256;
  }
  if (!p.konsoleVersion.empty() || !p.mlterm.empty() || !p.wtSession.empty() ||
      !p.kittyWindowId.empty()) {
    return ColorMode::TrueColor;
  }
  for (std::string_view program : {"iTerm.app", "WezTerm", "vscode", "ghostty"}) {
    if (p.termProgram == program) return ColorMode::TrueColor;
  }
  if (p.termProgram == "Apple_Terminal") return ColorMode::Xterm256;
  return ColorMode::Ansi16;
}

}  // namespace

ColorMode colorModeFor(std::string_view term, std::string_view colorterm) {
  if (linux_console::isTerm(term)) return linux_console::kColorMode;
  if (colorterm == "truecolor" || colorterm == "24bit") return ColorMode::TrueColor;
  if (term.find("256color") != std::string_view::npos) return ColorMode::Xterm256;
  for (std::string_view old : {"vt1", "vt2", "ansi", "cons25", "dumb"}) {
    if (term.starts_with(old)) return ColorMode::Ansi16Bold;
  }
  return ColorMode::Ansi16;
}

std::optional<ColorMode> TerminalProfile::colorModeNamed(std::string_view versionAnswer) const {
  // Inside tmux and screen the answer is the multiplexer's own.
  if (multiplexer() || linuxConsole()) return std::nullopt;
  // xterm answers from patch 354 on, and shows direct colour since 331.
  for (std::string_view name : {"XTerm(", "kitty", "foot", "WezTerm"}) {
    if (versionAnswer.starts_with(name)) return ColorMode::TrueColor;
  }
  if (versionAnswer.starts_with("VTE") && versionNumber(versionAnswer) >= 3600) {
    return ColorMode::TrueColor;
  }
  return std::nullopt;
}

ColorMode TerminalProfile::colorMode() const {
  if (linuxConsole()) return linux_console::kColorMode;
  std::initializer_list<ColorMode> vouched = {
      term.find("256color") != std::string::npos ? ColorMode::Xterm256 : ColorMode::Ansi16,
      terminfoDirectColour || terminfoColours >= (1 << 24) ? ColorMode::TrueColor
      : terminfoColours >= 256                             ? ColorMode::Xterm256
                                                           : ColorMode::Ansi16,
      // Inside tmux or screen the outer terminal's word does not count: the
      // multiplexer, not it, turns the colours into what reaches the screen.
      !multiplexer() && (colorterm == "truecolor" || colorterm == "24bit") ? ColorMode::TrueColor
                                                                           : ColorMode::Ansi16,
      multiplexer() ? ColorMode::Ansi16 : markerDepth(*this),
  };
  // The modes run from the deepest, so the least is the deepest vouched for.
  ColorMode mode = std::min(vouched);
  // screen passes no 24-bit colour on.
  if (insideScreen() && mode == ColorMode::TrueColor) mode = ColorMode::Xterm256;
  if (mode == ColorMode::Ansi16) return colorModeFor(term, {});
  return mode;
}

}  // namespace magcircuit
