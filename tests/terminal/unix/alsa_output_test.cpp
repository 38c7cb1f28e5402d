// SPDX-License-Identifier: MIT
#include "terminal/unix/alsa_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace magcircuit {
namespace {

using namespace std::chrono_literals;

TEST(AlsaTones, QueuedTonesPlayUntilTheEndAndNoneAfterIt) {
  // The sound library's null device takes samples without a card there.
  std::unique_ptr<AlsaTones> tones = AlsaTones::open("null");
  if (!tones)
    GTEST_SKIP() << "needs the package libasound2 (the sound library and its null device)";
  tones->play();
  tones->play();
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (tones->tonesPlayed() < 2 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(tones->tonesPlayed(), 2);
  tones->finish();
  tones->play();
  tones->finish();
  EXPECT_EQ(tones->tonesPlayed(), 2) << "nothing plays after the end";
}

TEST(AlsaTones, ADeviceThatDoesNotOpenGivesNoPlayer) {
  EXPECT_EQ(AlsaTones::open("no-such-device-here"), nullptr);
}

}  // namespace
}  // namespace magcircuit
