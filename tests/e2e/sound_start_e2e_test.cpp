// SPDX-License-Identifier: MIT
// The sound library is loaded when the first tone is queued, not at the
// start: a run that never beeps never pays for it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

bool mapsSoundLibrary(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("libasound") != std::string::npos;
}

TEST(SoundStart, TheSoundLibraryIsLoadedAtTheFirstBeepOnly) {
  if (!std::ifstream("/usr/lib/x86_64-linux-gnu/libasound.so.2") &&
      !std::ifstream("/usr/lib/libasound.so.2")) {
    GTEST_SKIP() << "needs the package libasound2 (the sound library)";
  }
  PtyProgram p(RunOptions().withoutEnv("SSH_CONNECTION"));
  ASSERT_TRUE(waitsForEntry(p));
  EXPECT_FALSE(mapsSoundLibrary(p.pid()));
  // A flux of 0 in table row 1 is refused with an alert and a beep.
  p.send("800\r3\r500\r2\r0\r4\r200\r0\r");
  ASSERT_TRUE(p.waitUntil([&p](const TermScreen&) { return mapsSoundLibrary(p.pid()); }))
      << p.dump();
  EXPECT_TRUE(finishChosen(p));
}

}  // namespace
}  // namespace magcircuit::e2e
