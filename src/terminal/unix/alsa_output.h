// SPDX-License-Identifier: MIT
#pragma once
// Plays the beeps on the sound card. The sound library is loaded when the
// program starts, so the program runs without it; no device, no sound here.
#include <memory>

namespace magcircuit {

class AlsaTones {
 public:
  // A playback device ("default" is the user's choice of sound card), or
  // nullptr when there is no library or the device does not open.
  static std::unique_ptr<AlsaTones> open(const char* device = "default");
  ~AlsaTones();
  AlsaTones(const AlsaTones&) = delete;
  AlsaTones& operator=(const AlsaTones&) = delete;

  // One more tone, played right after those before it; returns at once.
  void play();
  // Lets the tone now playing end, drops the ones waiting, and closes the
  // device. Safe to call twice.
  void finish();
  // Tones written to the device in full so far.
  int tonesPlayed() const;

  struct Shared;

 private:
  explicit AlsaTones(std::shared_ptr<Shared> shared);
  std::shared_ptr<Shared> shared_;
};

}  // namespace magcircuit
