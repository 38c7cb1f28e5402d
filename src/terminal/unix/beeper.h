// SPDX-License-Identifier: MIT
#pragma once
// The beep: each tone gets its place in the tone queue and sounds on the
// sound card, or rings the terminal's bell at its start, or (with the beep
// off) only takes its time, so the program waits for a full queue alike.
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "terminal/tone_queue.h"
#include "terminal/unix/alsa_output.h"
#include "terminal/unix/terminal_profile.h"

namespace magcircuit {

enum class BeepMode {
  Tone,  // the sound card where there is one (not over ssh), else the bell
  Bell,  // the terminal's bell
  Off,   // silence
};

class Beeper {
 public:
  using Clock = ToneQueue::Clock;
  using TimePoint = ToneQueue::TimePoint;

  Beeper(BeepMode mode, const TerminalProfile& profile);

  // What tunes the terminal's bell to the beep and back; empty when the
  // bell stays as it is (the Linux console's bell can be tuned).
  std::string_view bellSetup() const;
  std::string_view bellReset() const;

  // Every place of the queue is taken: the caller waits until placeFreeAt.
  bool full(TimePoint now) { return tones_.full(now); }
  TimePoint placeFreeAt(TimePoint now) { return tones_.placeFreeAt(now); }
  // Queues a tone (a place must be free).
  void push(TimePoint now);
  // A tone has started by `now` that the bell has not rung for yet.
  bool takeDueBell(TimePoint now);
  // When the next bell is due, if one is waiting.
  std::optional<TimePoint> nextBell() const;
  // Lets a tone on the sound card end; drops the rest.
  void finish();

 private:
  // The sound card, where the mode and the session want it, is opened when
  // the first tone is queued: a run that never beeps never pays for it.
  void openOnce();
  bool ringsBell() const { return mode_ != BeepMode::Off && !sound_; }
  // Tuned at the start, before the card is tried; a bell that the card
  // stands in for is never rung.
  bool tunesConsoleBell() const { return mode_ == BeepMode::Tone && linuxConsole_; }

  BeepMode mode_;
  bool linuxConsole_;
  bool overSsh_;
  ToneQueue tones_;
  std::unique_ptr<AlsaTones> sound_;
  bool triedSound_ = false;
};

}  // namespace magcircuit
