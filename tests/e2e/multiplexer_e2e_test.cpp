// SPDX-License-Identifier: MIT
// The program inside the real multiplexers, each with its default settings,
// driven through a pseudo-terminal.
//
// GNU screen with mouse reports on holds a lone Esc until the next key and
// sends both as one sequence, so Esc over the menu did nothing and the digit
// after it was swallowed as Alt+digit: inside screen the program asks for no
// mouse reports, and screen sends the Esc after its own delay.
//
// Both hold a lone Esc back (tmux for its escape-time, 500 ms; screen for
// its maptimeout, about 300 ms) and send a key typed meanwhile together
// with it, as one sequence (ESC 1, ESC CR): Esc and that key must each act,
// once and in order, or a student who closes the help with Esc and types
// 1200 at once gets 200.
//
// tmux 3.3a repeats (REP) only after an ASCII character; with the common
// default-terminal xterm-256color the program gets xterm's description,
// which lists rep, and must still not repeat the frames' lines there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "e2e/harness/scratch_folder.h"
#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kScreen = "/usr/bin/screen";
constexpr const char* kTmux = "/usr/bin/tmux";
// Without SHELL a multiplexer starts the program through the user's login
// shell, which for a system user (nobody) is nologin.
constexpr const char* kShell = "/bin/sh";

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
      .withEnv("HOME", folder.path().string())
      .withEnv("SHELL", kShell);
  return options;
}

TEST(GnuScreen, EscOverTheMenuActsAloneAndTheNextDigitIsTyped) {
  if (::access(kScreen, X_OK) != 0) GTEST_SKIP() << "needs the package screen";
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
      .withEnv("HOME", folder.path().string())
      .withEnv("SHELL", kShell);
  return options;
}

// A multiplexer with its default settings, the program alone inside it, and
// the command that ends its session.
struct Multiplexer {
  const char* name;
  const char* path;
  RunOptions (*options)(const ScratchFolder&);
  std::string (*quit)(const ScratchFolder&);
};

const Multiplexer kMultiplexers[] = {
    {"GnuScreen", kScreen, insideScreen,
     [](const ScratchFolder& folder) {
       return "SCREENDIR='" + folder.path().string() + "' " + kScreen + " -X quit >/dev/null 2>&1";
     }},
    {"Tmux", kTmux, insideTmux,
     [](const ScratchFolder& folder) {
       return std::string(kTmux) + " -S '" + folder.path().string() +
              "/socket' kill-server >/dev/null 2>&1";
     }},
};

// Esc over a window, and 100 ms later, well within the multiplexer's hold
// of the Esc, more keys.
struct EscThenKeys {
  const char* name;
  std::string_view typedFirst;  // into the first entry, before the window opens
  std::string_view opener;
  std::string_view windowText;
  std::string_view after;
  // The first entry's row from its column on, once the keys have acted.
  std::string_view entryShows;
};

const EscThenKeys kEscThenKeys[] = {
    // The help closes, and all four digits are typed.
    {"OverTheHelpThenDigits", "", keys::F1, kInputHelpText, "1200", "1200▄"},
    // The menu closes, and all four digits are typed (2 would move its bar).
    {"OverTheMenuThenDigits", "", keys::F10, kMenuTitle, "1200", "1200▄"},
    // The menu closes, and Enter ends the entry instead of choosing
    // "Закончить": the marker has moved on to the next entry.
    {"OverTheMenuThenEnter", "7", keys::F10, kMenuTitle, keys::Enter, "7 "},
};

void PrintTo(const Multiplexer& multiplexer, std::ostream* os) {
  *os << multiplexer.name;
}
void PrintTo(const EscThenKeys& c, std::ostream* os) {
  *os << c.name;
}

class EscBehindAMultiplexer
    : public ::testing::TestWithParam<std::tuple<Multiplexer, EscThenKeys>> {};

TEST_P(EscBehindAMultiplexer, EscAndTheKeysAfterItEachActOnceInOrder) {
  const auto& [multiplexer, c] = GetParam();
  if (::access(multiplexer.path, X_OK) != 0) {
    GTEST_SKIP() << "needs the package "
                 << std::filesystem::path(multiplexer.path).filename().string();
  }
  ScratchFolder folder;
  const EndsAtExit quit(multiplexer.quit(folder));
  PtyProgram p(multiplexer.options(folder));
  if (c.typedFirst.empty()) {
    ASSERT_TRUE(waitsForEntry(p));
  } else {
    ASSERT_TRUE(typedIntoEntry(p, c.typedFirst));
  }
  ASSERT_TRUE(opens(p, c.opener, c.windowText));
  p.send(keys::Esc);
  std::this_thread::sleep_for(100ms);
  p.send(c.after);
  const std::string_view windowText = c.windowText;
  const std::string_view shows = c.entryShows;
  const bool acted = p.waitUntil([&](const TermScreen& s) {
    return !s.find(windowText) && s.rowText(kEntryRow, kEntryCol).starts_with(shows);
  });
  EXPECT_TRUE(acted) << p.dump();
  p.settle();
  EXPECT_FALSE(p.screen().find(kCredit)) << "the program ended:\n" << p.dump();
  EXPECT_TRUE(p.screen().find(kHelpKeyLabel)) << p.dump();
}

INSTANTIATE_TEST_SUITE_P(RealMultiplexers, EscBehindAMultiplexer,
                         ::testing::Combine(::testing::ValuesIn(kMultiplexers),
                                            ::testing::ValuesIn(kEscThenKeys)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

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
  if (::access(kTmux, X_OK) != 0) GTEST_SKIP() << "needs the package tmux";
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
