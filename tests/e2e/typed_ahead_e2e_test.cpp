// SPDX-License-Identifier: MIT
// Keys typed from the moment the program starts, before it has taken the
// terminal over included, reach it in order.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

TEST(TypedAhead, F10AndEnterAtTheStartEndTheProgramThroughTheExitScreen) {
  // Several starts: the keys come at a different moment of the start each time.
  for (int trial = 0; trial < 5; ++trial) {
    PtyProgram p;
    p.send(std::string(keys::F10) + std::string(keys::Enter));
    EXPECT_TRUE(endedThroughExitScreen(p)) << "trial " << trial;
  }
}

// As in one write at any wait: the help is caught at once, the first key
// typed before it closes it, and the keys after it are typed into the entry.
TEST(TypedAhead, DigitsAFunctionKeyAndADigitAtTheStartAreTakenAsAtAnyWait) {
  for (int trial = 0; trial < 3; ++trial) {
    PtyProgram p;
    p.send("12" + std::string(keys::F1) + "3");
    EXPECT_TRUE(p.waitForText(kEntryRow, "23" + std::string(kEntryMarker))) << p.dump();
    p.settle();
    EXPECT_FALSE(p.screen().find(kInputHelpText)) << p.dump();
  }
}

// A paste that does not stop (a writer gone wild): the program keeps
// reading and still acts on an ending signal, and gives the terminal back.
TEST(TypedAhead, AnEndingSignalEndsTheProgramDuringAnEndlessPaste) {
  PtyProgram p;
  ASSERT_TRUE(waitsForEntry(p));
  const std::string piece(4 << 10, '7');
  for (int i = 0; i < 512; ++i) p.send(piece);  // 2 MB before the signal
  p.kill(SIGINT);
  // The paste goes on until the program has ended; it must end while the
  // paste still flows, not only once it stops.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool endedDuringThePaste = false;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (!p.running()) {
      endedDuringThePaste = true;
      break;
    }
    try {
      p.send(piece);
    } catch (const std::runtime_error&) {
      // No more input taken: the program has ended, or waitExit tells otherwise.
      endedDuringThePaste = !p.running() || p.waitExit(Ms(100)).has_value();
      break;
    }
  }
  EXPECT_TRUE(endedDuringThePaste);
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(SIGINT));
  EXPECT_EQ(p.terminalRestoreFault(), "");
}

}  // namespace
}  // namespace magcircuit::e2e
