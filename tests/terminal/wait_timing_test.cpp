// SPDX-License-Identifier: MIT
#include "terminal/wait_timing.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace magcircuit {
namespace {

using std::chrono::milliseconds;

// Checks when a blinking frame is due to toggle and how the two wait loops call a backend's wait.
// The timer tests pass in every moment as an offset from kStart and never sleep. The loop tests
// pass a lambda as the wait, record the limit it is given, and end the loop by letting time pass
// or a key arrive.
const WaitTime kStart = WaitClock::now();

TEST(BlinkTimer, RunsOnlyWhileTheFrameShownBlinksFromHalfAPeriodAfterIt) {
  BlinkTimer blink;
  blink.frameShown(false, kStart);
  EXPECT_FALSE(blink.next()) << "nothing blinks: no timer";
  blink.frameShown(true, kStart);
  EXPECT_EQ(blink.next(), kStart + kBlinkHalfPeriod);
  blink.frameShown(true, kStart + milliseconds(100));
  EXPECT_EQ(blink.next(), kStart + kBlinkHalfPeriod) << "a later blinking frame keeps the step";
  EXPECT_FALSE(blink.due(kStart + kBlinkHalfPeriod - milliseconds(1)));
  EXPECT_TRUE(blink.due(kStart + kBlinkHalfPeriod));
  blink.frameShown(false, kStart + milliseconds(200));
  EXPECT_FALSE(blink.next());
  EXPECT_FALSE(blink.due(kStart + milliseconds(1000)));
}

TEST(BlinkTimer, TogglesInSteadyStepsAndAfterALongBusySpellAStepAway) {
  BlinkTimer blink;
  blink.frameShown(true, kStart);
  const WaitTime first = kStart + kBlinkHalfPeriod;
  // The 3 ms are not carried on: the next step counts from first, when this toggle was due, not
  // from when it happened.
  blink.toggled(first + milliseconds(3));  // a wake a little late
  EXPECT_EQ(blink.next(), first + kBlinkHalfPeriod) << "late wakes do not drift the steps";
  const WaitTime busyUntil = first + milliseconds(2000);
  blink.toggled(busyUntil);
  EXPECT_EQ(blink.next(), busyUntil + kBlinkHalfPeriod / 2) << "no burst of missed toggles";
  blink.retryAt(busyUntil + milliseconds(5));
  EXPECT_EQ(blink.next(), busyUntil + milliseconds(5));
}

TEST(WaitLoop, SleepsInTheBackendsWaitUntilTheTimeHasCome) {
  std::vector<std::optional<WaitTime>> asked;
  const WaitTime until = WaitClock::now() + milliseconds(5);
  waitUntil(until, [&](std::optional<WaitTime> due) {
    asked.push_back(due);
    // Each wait lasts some 2 ms, short of the 5 ms limit, so the loop must look at the clock and
    // wait again. Sleeps may run long, so the number of rounds is not checked.
    std::this_thread::sleep_for(milliseconds(2));
  });
  EXPECT_GE(WaitClock::now(), until);
  ASSERT_FALSE(asked.empty());
  for (const auto& due : asked) EXPECT_EQ(due, until) << "each sleep is bounded by the end";

  asked.clear();
  waitUntil(WaitClock::now() - milliseconds(1),
            [&](std::optional<WaitTime> due) { asked.push_back(due); });
  EXPECT_TRUE(asked.empty()) << "a time already past waits for nothing";
}

TEST(WaitLoop, WaitsWithNoLimitUntilAKeyIsHeld) {
  int held = 0;
  std::vector<std::optional<WaitTime>> asked;
  waitForKeys([&] { return held > 0; },
              [&](std::optional<WaitTime> due) {
                asked.push_back(due);
                // The third wait brings the key, so the loop must stop after exactly three.
                if (asked.size() == 3) held = 1;
              });
  EXPECT_EQ(asked, (std::vector<std::optional<WaitTime>>(3, std::nullopt)));
  // With a key already held the wait must not be called even once.
  waitForKeys([&] { return held > 0; }, [&](std::optional<WaitTime>) { ADD_FAILURE(); });
}

}  // namespace
}  // namespace magcircuit
