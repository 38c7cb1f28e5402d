// SPDX-License-Identifier: MIT
#include "terminal/unix/beeper.h"

#include "terminal/unix/linux_console.h"

namespace magcircuit {

Beeper::Beeper(BeepMode mode, const TerminalProfile& profile)
    : mode_(mode), linuxConsole_(profile.linuxConsole()), overSsh_(profile.overSsh) {}

void Beeper::openOnce() {
  if (triedSound_) return;
  triedSound_ = true;
  if (mode_ == BeepMode::Tone && !overSsh_) sound_ = AlsaTones::open();
}

// Only the tone tunes the console's bell to its pitch; the bell mode asks
// for the bell as the user has set it.
std::string_view Beeper::bellSetup() const {
  return tunesConsoleBell() ? linux_console::kBellSetup : std::string_view();
}

std::string_view Beeper::bellReset() const {
  return tunesConsoleBell() ? linux_console::kBellDefaults : std::string_view();
}

void Beeper::push(TimePoint now) {
  openOnce();
  tones_.push(now);
  if (sound_) sound_->play();
}

bool Beeper::takeDueBell(TimePoint now) {
  // One bell per tone at the tone's start; the bell stands for the whole tone.
  if (!ringsBell()) {
    (void)tones_.takeStarted(now);
    return false;
  }
  return tones_.takeStarted(now) > 0;
}

std::optional<Beeper::TimePoint> Beeper::nextBell() const {
  if (!ringsBell()) return std::nullopt;
  return tones_.nextStart();
}

void Beeper::finish() {
  if (sound_) sound_->finish();
}

}  // namespace magcircuit
