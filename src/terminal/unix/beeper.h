#pragma once
// The beep: each tone gets its place in the tone queue and sounds on the
// sound card, or rings the terminal's bell at its start, or (with the beep
// off) only takes its time, so the program waits for a full queue alike.
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "terminal/terminal_profile.h"
#include "terminal/tone_queue.h"
#include "terminal/unix/alsa_output.h"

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

  // Opens the sound card where the mode and the session want it.
  void open();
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
  bool ringsBell() const { return mode_ != BeepMode::Off && !sound_; }
  bool tunesConsoleBell() const { return mode_ == BeepMode::Tone && !sound_ && linuxConsole_; }

  BeepMode mode_;
  bool linuxConsole_;
  bool overSsh_;
  ToneQueue tones_;
  std::unique_ptr<AlsaTones> sound_;
};

}  // namespace magcircuit
