// SPDX-License-Identifier: MIT
// --beep through a whole session with alerts: how many times the terminal's
// bell rings, and whether the Linux console's bell is tuned to the tone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/program_screens.h"
#include "support/case_names.h"
#include "terminal/unix/linux_console.h"

namespace magcircuit::e2e {
namespace {

using test::PrintTo;

// Whether the running program has the sound library loaded.
bool mapsSoundLibrary(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("libasound") != std::string::npos;
}

struct BeepCase {
  const char* name;
  std::vector<std::string> args;
  std::string term;
  bool overSsh;
  bool rings;      // the bell once per alert, or never
  bool tunesBell;  // the Linux console's bell set to 800 Hz and back
};

class BeepSession : public ::testing::TestWithParam<BeepCase> {};

// Three alerts: a zero flux twice and a flux against its voltage's sign,
// then the menu's "Закончить".
TEST_P(BeepSession, RingsAsTheOptionSays) {
  const BeepCase& c = GetParam();
  RunOptions options = RunOptions().withTerm(c.term).withArgs(c.args);
  if (c.overSsh) options.withEnv("SSH_CONNECTION", "10.0.0.1 1 10.0.0.2 22");
  PtyProgram p(options);
  ASSERT_TRUE(showsTitleAt(p)) << p.dump();
  typeUpToTheFirstFlux(p);
  int alerts = 0;
  for (const char* flux : {"0", "0", "-2"}) {
    p.send(flux);
    p.send(keys::Enter);
    ++alerts;
    // Each alert takes its tone's time whether or not anything sounds.
    p.settle(Ms(400));
  }
  // Silent means no sound card either (where the library is installed).
  if (!c.rings) {
    EXPECT_FALSE(mapsSoundLibrary(p.pid()));
  }
  ASSERT_TRUE(finishChosen(p));
  EXPECT_EQ(p.screen().bells(), c.rings ? alerts : 0);
  const std::string raw = p.rawOutput();
  EXPECT_EQ(raw.find(linux_console::kBellSetup) != std::string::npos, c.tunesBell);
  EXPECT_EQ(raw.find(linux_console::kBellDefaults) != std::string::npos, c.tunesBell);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BeepSession,
    ::testing::Values(
        // Over ssh the tone is the bell; on the console the bell gets the tone's pitch.
        BeepCase{"ToneOverSsh", {}, "xterm-256color", true, true, false},
        BeepCase{"ToneOnTheConsole", {"--beep=tone"}, "linux", true, true, true},
        BeepCase{"Bell", {"--beep=bell"}, "xterm-256color", false, true, false},
        BeepCase{"BellOnTheConsoleUntuned", {"--beep", "bell"}, "linux", false, true, false},
        BeepCase{"Off", {"--beep=off"}, "xterm-256color", false, false, false},
        BeepCase{"OffOnTheConsole", {"--beep=off"}, "linux", false, false, false}),
    test::CaseName());

}  // namespace
}  // namespace magcircuit::e2e
