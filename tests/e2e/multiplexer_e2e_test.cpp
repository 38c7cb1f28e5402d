// SPDX-License-Identifier: MIT
// The program inside the real multiplexers, each with its default settings,
// driven through a pseudo-terminal.
//
// GNU screen with mouse reports on holds a lone Esc until the next key and
// sends both as one sequence, so Esc over the menu did nothing and the digit
// after it was swallowed as Alt+digit: inside screen the program asks for no
// mouse reports, and screen sends the Esc after its own delay.
//
// tmux 3.3a repeats (REP) only after an ASCII character; with the common
// default-terminal xterm-256color the program gets xterm's description,
// which lists rep, and must still not repeat the frames' lines there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "e2e/harness/scratch_folder.h"
#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kScreen = "/usr/bin/screen";
constexpr const char* kTmux = "/usr/bin/tmux";

// A multiplexer's session outlives the terminal it was started in: the
// command that ends it runs at the end of the test, whatever happened.
class EndsAtExit {
 public:
  explicit EndsAtExit(std::string command) : command_(std::move(command)) {}
  ~EndsAtExit() { [[maybe_unused]] const int status = std::system(command_.c_str()); }
  EndsAtExit(const EndsAtExit&) = delete;
  EndsAtExit& operator=(const EndsAtExit&) = delete;

 private:
  std::string command_;
};

// screen's sockets and a home without a .screenrc in the folder: only
// /etc/screenrc counts.
RunOptions insideScreen(const ScratchFolder& folder) {
  RunOptions options;
  options.program = kScreen;
  // -q: no start-up message; the program alone in screen's one window.
  options.withArgs({"-q", MAGCIRCUIT_BINARY})
      .withEnv("SCREENDIR", folder.path().string())
      .withEnv("HOME", folder.path().string());
  return options;
}

TEST(GnuScreen, EscOverTheMenuActsAloneAndTheNextDigitIsTyped) {
  if (::access(kScreen, X_OK) != 0) GTEST_SKIP() << "GNU screen is not installed";
  ScratchFolder folder;
  const EndsAtExit quit("SCREENDIR='" + folder.path().string() + "' " + kScreen +
                        " -X quit >/dev/null 2>&1");
  PtyProgram p(insideScreen(folder));
  ASSERT_TRUE(waitsForEntry(p));
  ASSERT_TRUE(menuOpen(p));
  const Clock::time_point escAt = Clock::now();
  p.send(keys::Esc);
  // screen's own delay for a lone Esc is about 0.3 s.
  ASSERT_TRUE(p.waitUntil([](const TermScreen& s) { return !s.find(kMenuTitle); }, 3000ms))
      << p.dump();
  EXPECT_LT(Clock::now() - escAt, 500ms) << "the menu closed late";
  std::this_thread::sleep_until(escAt + 600ms);
  p.send("5");
  EXPECT_TRUE(p.waitForText(kEntryRow, "5" + std::string(kEntryMarker))) << p.dump();
  EXPECT_FALSE(p.mouseReported()) << "mouse reports asked for inside screen";
}

// tmux on a socket of the folder, with xterm's TERM inside and its status
// line below a pane of 80 x 25.
RunOptions insideTmux(const ScratchFolder& folder) {
  const std::string config = folder.path().string() + "/tmux.conf";
  std::ofstream(config) << "set -g default-terminal xterm-256color\n";
  RunOptions options;
  options.program = kTmux;
  options.withSize(kCols, kRows + 1)
      .withArgs({"-S", folder.path().string() + "/socket", "-f", config, "new-session",
                 MAGCIRCUIT_BINARY})
      .withEnv("HOME", folder.path().string());
  return options;
}

// The first cell whose character differs between the pane and the program
// run alone, or an empty text.
std::string firstDifference(const PtyProgram& pane, const PtyProgram& alone) {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      if (pane.cellAt(row, col).ch != alone.cellAt(row, col).ch) {
        return "row " + std::to_string(row) + " col " + std::to_string(col) + ": " +
               pane.cellAt(row, col).ch + " for " + alone.cellAt(row, col).ch;
      }
    }
  }
  return "";
}

TEST(Tmux, WithXtermsTermInsideEveryFrameCellIsExact) {
  if (::access(kTmux, X_OK) != 0) GTEST_SKIP() << "tmux is not installed";
  ScratchFolder folder;
  const EndsAtExit quit(std::string(kTmux) + " -S '" + folder.path().string() +
                        "/socket' kill-server >/dev/null 2>&1");
  PtyProgram pane(insideTmux(folder));
  PtyProgram alone;
  ASSERT_TRUE(waitsForEntry(pane)) << pane.dump();
  ASSERT_TRUE(waitsForEntry(alone));
  EXPECT_EQ(firstDifference(pane, alone), "") << pane.dump();
  ASSERT_TRUE(opens(pane, keys::F1, kInputHelpText));
  ASSERT_TRUE(opens(alone, keys::F1, kInputHelpText));
  EXPECT_EQ(firstDifference(pane, alone), "") << pane.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
