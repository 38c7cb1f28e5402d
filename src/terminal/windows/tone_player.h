// SPDX-License-Identifier: MIT
#pragma once
// Plays the beeps on the sound device through the wave-out API, on a
// thread of its own, so the program goes on while a tone sounds.
#include <memory>

namespace magcircuit::wincon {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // One more tone, played right after those before it; returns at once.
  virtual void play() = 0;
  // Lets the tone now playing end, drops the ones waiting, closes the
  // device. Safe to call twice.
  virtual void finish() = 0;
};

// The default sound device, or nullptr when none opens.
std::unique_ptr<TonePlayer> openWaveOut();

}  // namespace magcircuit::wincon
