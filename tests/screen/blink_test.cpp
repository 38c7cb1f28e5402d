// SPDX-License-Identifier: MIT
#include "screen/blink.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_names.h"

namespace magcircuit {
namespace {

// Checks how a blinking cell looks in each of its two phases, and when a screen needs blinking at
// all. Each row of the table gives a stored cell and the two cells expected for it, and the
// parameterised test compares both with blinkPhaseCell. A separate test fills one Screen step by
// step and asks anythingBlinks in between, so the order of its steps matters.
struct PhaseCase {
  std::string name;
  Cell cell;
  Cell visible;  // as shown in the visible phase
  Cell hidden;   // as shown in the hidden phase
};

// Dark grey on green (0x28), blinking (0xA8); bright white on blue (0x1F).
const PhaseCase kPhaseCases[] = {
    {"BlinkingLetterTakesItsBackgroundWhenHidden", {'E', 0xA8}, {'E', 0x28}, {'E', 0x22}},
    {"SteadyLetterIsTheSameInBothPhases", {'E', 0x28}, {'E', 0x28}, {'E', 0x28}},
    {"BlinkingSpaceKeepsItsColours", {' ', 0xA8}, {' ', 0x28}, {' ', 0x28}},
    {"BlinkingNulKeepsItsColours", {0x00, 0xA8}, {0x00, 0x28}, {0x00, 0x28}},
    {"BlinkingNonBreakingBlankKeepsItsColours", {0xFF, 0xA8}, {0xFF, 0x28}, {0xFF, 0x28}},
    {"BlinkingFullBlockIsHidden", {0xDB, 0x9F}, {0xDB, 0x1F}, {0xDB, 0x11}},
};

using test::PrintTo;

class BlinkPhase : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(BlinkPhase, CellAsShown) {
  const PhaseCase& c = GetParam();
  EXPECT_EQ(blinkPhaseCell(c.cell, true), c.visible);
  EXPECT_EQ(blinkPhaseCell(c.cell, false), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Cells, BlinkPhase, ::testing::ValuesIn(kPhaseCases), test::CaseName());

TEST(AnythingBlinks, OnlyACellThatLooksDifferentInTheTwoPhasesStartsABlink) {
  Screen screen;
  screen.at(1, 1) = Cell{'E', 0x28};
  EXPECT_FALSE(anythingBlinks(screen)) << "no blink bit";
  // These three have the blink bit set, yet the table above gives each of them one look for both
  // phases, so they must not count as blinking.
  screen.at(25, 1) = Cell{' ', 0xA8};
  screen.at(25, 2) = Cell{0x00, 0xA8};
  screen.at(25, 3) = Cell{0xFF, 0xA8};
  EXPECT_FALSE(anythingBlinks(screen)) << "blinking blanks alone";
  screen.at(25, 80) = Cell{'N', 0xA8};
  EXPECT_TRUE(anythingBlinks(screen)) << "a blinking letter, in the last cell";
}

}  // namespace
}  // namespace magcircuit
