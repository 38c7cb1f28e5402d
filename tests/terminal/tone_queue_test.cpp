// SPDX-License-Identifier: MIT
#include "terminal/tone_queue.h"

#include <gtest/gtest.h>

#include "terminal/tone_samples.h"

namespace magcircuit {
namespace {

using namespace std::chrono_literals;
using TimePoint = ToneQueue::TimePoint;

const TimePoint t0 = TimePoint{} + 1000s;
constexpr auto L = kToneLength;

TEST(ToneQueue, TheToneLasts144PeriodsOfTheTimer) {
  // 144 * 2048 / 1193180 s = 0.2471647195 s.
  EXPECT_EQ(kToneLength.count(), 247164719);
  EXPECT_NEAR(kToneHz, 799.7185, 1e-4);
}

TEST(ToneQueue, TonesPlayBackToBackAndAQuietQueueStartsAtOnce) {
  ToneQueue q;
  EXPECT_EQ(q.push(t0), t0);
  EXPECT_EQ(q.push(t0 + 10ms), t0 + L);
  EXPECT_EQ(q.push(t0 + 20ms), t0 + 2 * L);
  EXPECT_EQ(q.taken(t0 + L + 1ms), 2u) << "the first has ended";
  EXPECT_EQ(q.push(t0 + 3 * L + 5ms), t0 + 3 * L + 5ms) << "all quiet again";
}

TEST(ToneQueue, ThirtyTwoPlacesThenACallerMustWaitForTheSoundingTone) {
  ToneQueue q;
  for (std::size_t i = 0; i < ToneQueue::kPlaces; ++i) {
    EXPECT_FALSE(q.full(t0)) << i;
    EXPECT_EQ(q.placeFreeAt(t0), t0);
    q.push(t0);
  }
  EXPECT_TRUE(q.full(t0));
  EXPECT_EQ(q.placeFreeAt(t0 + 100ms), t0 + L);
  EXPECT_TRUE(q.full(t0 + L - 1ns));
  EXPECT_FALSE(q.full(t0 + L));
  EXPECT_EQ(q.push(t0 + L), t0 + 32 * L) << "behind the other 31";
}

TEST(ToneQueue, TheSoundingToneIsKnownUntilItEnds) {
  ToneQueue q;
  EXPECT_EQ(q.soundingUntil(t0), std::nullopt);
  q.push(t0);
  q.push(t0);
  EXPECT_EQ(q.soundingUntil(t0 + 1ms), t0 + L);
  EXPECT_EQ(q.soundingUntil(t0 + L + 1ms), t0 + 2 * L);
  EXPECT_EQ(q.soundingUntil(t0 + 2 * L), std::nullopt);
}

TEST(ToneQueue, EachStartedToneIsRungOnceAtItsStart) {
  ToneQueue q;
  q.push(t0);
  q.push(t0);
  q.push(t0);
  EXPECT_EQ(q.takeStarted(t0), 1);
  EXPECT_EQ(q.takeStarted(t0 + 1ms), 0);
  EXPECT_EQ(q.nextStart(), t0 + L);
  EXPECT_EQ(q.takeStarted(t0 + L - 1ns), 0);
  EXPECT_EQ(q.takeStarted(t0 + L), 1);
  EXPECT_EQ(q.nextStart(), t0 + 2 * L);
  // Busy past the third tone's end: it is not rung late.
  EXPECT_EQ(q.takeStarted(t0 + 3 * L), 0);
  EXPECT_EQ(q.nextStart(), std::nullopt);
}

TEST(ToneSamples, TheSquareWaveHasTheToneFrequencyAndLength) {
  // Lengths and zero crossings worked out independently for a wave of
  // 1193180 / 1492 Hz over 0.2471647 s.
  struct Case {
    unsigned rate;
    std::size_t samples;
    int crossings;
  };
  for (const Case& c : {Case{44100, 10900, 395}, Case{48000, 11864, 395}}) {
    const std::vector<std::int16_t> wave = toneSamples(c.rate);
    ASSERT_EQ(wave.size(), c.samples) << c.rate;
    int crossings = 0;
    for (std::size_t i = 1; i < wave.size(); ++i) crossings += (wave[i] < 0) != (wave[i - 1] < 0);
    EXPECT_EQ(crossings, c.crossings) << c.rate;
    EXPECT_GT(wave.front(), 0);
    EXPECT_EQ(wave.front(), -*std::min_element(wave.begin(), wave.end())) << "symmetric";
  }
}

}  // namespace
}  // namespace magcircuit
