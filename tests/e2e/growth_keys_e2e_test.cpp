// Function keys typed while a help window grows, on a real pseudo-terminal:
// the window stands before they act, and they act in the order they were
// typed in, ahead of the ordinary keys typed with them.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "e2e/harness.h"

namespace magcircuit::e2e {
namespace {

constexpr std::string_view kInputHelp = "Ввод МДС и Rмагнитных";
constexpr std::string_view kAbout = "Анализ магнитных цепей";
constexpr std::string_view kCredit = "Разработчики magcircuit";

// Where the input phase's first entry waits, once its drawing has settled.
std::optional<std::pair<int, int>> entryWaiting(PtyProgram& program) {
  if (!program.waitForScreenText("▄") || !program.settle()) return std::nullopt;
  return program.screen().find("▄");
}

// Each key a little after the one before, all within 30 ms: typed faster
// than the help window takes to grow.
void typeQuickly(PtyProgram& program, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    program.send(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(KeysWhileAWindowGrows, FinishChosenOverTheGrowingHelpEndsTheProgram) {
  PtyProgram program;
  ASSERT_TRUE(entryWaiting(program)) << program.dump();
  typeQuickly(program, {keys::F1, keys::F10, keys::Enter});
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(0)) << program.dump();
  EXPECT_TRUE(program.screen().find(kCredit)) << program.dump();
  EXPECT_EQ(program.terminalRestoreFault(), "");
}

TEST(KeysWhileAWindowGrows, AboutOpensOverTheHelpAndTheKeyBeforeItClosesOnlyTheAbout) {
  PtyProgram program;
  ASSERT_TRUE(entryWaiting(program)) << program.dump();
  typeQuickly(program, {keys::F1, "a", keys::F5});
  ASSERT_TRUE(program.waitForScreenText(kInputHelp)) << program.dump();
  ASSERT_TRUE(program.settle(std::chrono::milliseconds(400))) << program.dump();
  EXPECT_TRUE(program.screen().find(kInputHelp)) << program.dump();
  EXPECT_FALSE(program.screen().find(kAbout)) << program.dump();
  EXPECT_TRUE(program.running());
}

// Sent in one write while the entry waits: F1 is handled first and the "1"
// typed before it closes the help; the entry gets the rest.
TEST(KeysWhileAWindowGrows, TypedAheadInOneWriteTheHelpTakesTheFirstKey) {
  PtyProgram program;
  const auto marker = entryWaiting(program);
  ASSERT_TRUE(marker) << program.dump();
  program.send("12" + std::string(keys::F1) + "3");
  ASSERT_TRUE(program.waitUntil([&](const TermScreen& s) {
    return s.rowText(marker->first, marker->second, marker->second + 1) == "23";
  })) << program.dump();
  ASSERT_TRUE(program.settle()) << program.dump();
  EXPECT_EQ(program.rowText(marker->first, marker->second, marker->second + 1), "23");
  EXPECT_FALSE(program.screen().find(kInputHelp)) << program.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
