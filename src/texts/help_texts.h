// SPDX-License-Identifier: MIT
#pragma once
// The texts of the three help screens, as UTF-8; they go on the screen
// through cp().
#include <array>
#include <string_view>

namespace magcircuit {

// A text at offsets from the window's top-left frame corner.
struct WindowLine {
  int rowOffset;
  int colOffset;
  std::string_view text;
};

struct HelpPage {
  int height;                 // the window's height, frame included
  std::string_view title;     // centred in the top frame line
  std::string_view exitHint;  // at the right of the bottom frame line
  std::array<WindowLine, 7> lines;
};

// At the left of every help window's bottom frame line.
inline constexpr std::string_view kAboutHint = "═╡  F5 - о программе ╞";
// The part of the hint a mouse click on it answers to.
inline constexpr std::string_view kAboutHintLabel = "F5 - о программе";

extern const HelpPage kInputHelp;
extern const HelpPage kApproximationHelp;
extern const HelpPage kIterationHelp;

}  // namespace magcircuit
