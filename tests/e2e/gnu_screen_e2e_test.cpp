// SPDX-License-Identifier: MIT
// The program inside the real GNU screen (its default /etc/screenrc),
// driven through a pseudo-terminal. With mouse reports on, screen holds a
// lone Esc until the next key and sends both as one sequence, so Esc over
// the menu did nothing and the digit after it was swallowed as Alt+digit;
// inside screen the program asks for no mouse reports, and screen sends the
// Esc after its own delay.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kScreen = "/usr/bin/screen";

// A folder of the test's own for screen's sockets (which must be private)
// and for a home without a .screenrc, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "magcircuit-screen-XXXXXX");
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = name;
    ::chmod(path_.c_str(), 0700);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

RunOptions insideScreen(const ScratchFolder& folder) {
  RunOptions options;
  options.program = kScreen;
  // -q: no start-up message; the program alone in screen's one window.
  options.withArgs({"-q", MAGCIRCUIT_BINARY})
      .withEnv("SCREENDIR", folder.path())
      .withEnv("HOME", folder.path());
  return options;
}

TEST(GnuScreen, EscOverTheMenuActsAloneAndTheNextDigitIsTyped) {
  if (::access(kScreen, X_OK) != 0) GTEST_SKIP() << "GNU screen is not installed";
  ScratchFolder folder;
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

}  // namespace
}  // namespace magcircuit::e2e
