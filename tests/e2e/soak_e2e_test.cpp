// SPDX-License-Identifier: MIT
// About twenty seconds of a restless user at a real pseudo-terminal: seeded
// random typing, pastes, escape garbage, function keys in the forms several
// terminals send, the menu opened and left, restarts, suspends and size
// changes. The mix never chooses "Закончить", so the program must still run
// at the end, with its title bar intact; then F10 and Enter end it cleanly.
//
// The run is fixed by its seed (MAGCIRCUIT_SOAK_SEED overrides it); a
// failure names the seed and the last actions with the bytes they sent.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

constexpr unsigned kDefaultSeed = 20240611;
// The actions stop once this much time has gone, whichever action they
// have reached; the closing checks come after it.
constexpr auto kBudget = std::chrono::seconds(17);
constexpr int kMostActions = 400;

// F1, F5 and F10 as xterm, rxvt, the Linux console and older emulators send
// them, with and without Shift, Ctrl and Alt; the program takes them all.
const std::vector<std::string_view> kF1Forms = {keys::F1,      keys::F1_rxvt,     keys::F1_linux,
                                                keys::ShiftF1, keys::ShiftF1_ss3, keys::CtrlF1,
                                                keys::AltF1,   keys::CtrlF1_rxvt};
const std::vector<std::string_view> kF5Forms = {keys::F5, keys::F5_linux, keys::ShiftF5,
                                                keys::CtrlF5, keys::AltF5};
const std::vector<std::string_view> kF10Forms = {
    keys::F10, keys::ShiftF10, keys::CtrlF10, keys::AltF10, keys::CtrlF10_rxvt, keys::AltF10_esc};
// One step of the menu's bar, from "Закончить" to "Повторить ввод" (the bar
// wraps, so up moves there too).
const std::vector<std::string_view> kOneStep = {
    keys::Down, keys::DownApp, keys::Right, keys::Up, keys::UpApp, keys::Left, "2", "6",
    "+",        "8",           "4",         "-",      "P",         "H",        "M", "K"};
// Keys that close a help or about screen without reaching what lies under it.
const std::vector<std::string_view> kClosingKeys = {keys::Esc, keys::Space, "x", "7", keys::Down};

// What a student might type into an entry, Enter left out: digits, signs,
// letters of both alphabets, blanks and Backspace.
const std::vector<std::string_view> kTyped = {
    "0",         "1",      "2", "3", "4", "5", "6", "7", "8", "9", "-", ".", "-", ".",
    " ",         "a",      "H", "P", "q", "Z", "ж", "Щ", "ё", "+", ",", "e", "/", keys::Backspace,
    keys::CtrlH, keys::Tab};

std::string printable(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

unsigned soakSeed() {
  const char* text = std::getenv("MAGCIRCUIT_SOAK_SEED");
  return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

class Soak {
 public:
  Soak(PtyProgram& program, unsigned seed) : program_(program), seed_(seed), random_(seed) {
    // The program's own end of the terminal, to see when it has read all
    // that was typed.
    const std::string path = "/proc/" + std::to_string(program.pid()) + "/fd/0";
    input_ = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  ~Soak() {
    if (input_ >= 0) ::close(input_);
  }
  Soak(const Soak&) = delete;
  Soak& operator=(const Soak&) = delete;

  bool watchesInput() const { return input_ >= 0; }

  // The seed and the last actions with their bytes, for a failure message.
  std::string log() const {
    std::string out = "\nseed " + std::to_string(seed_) + " (MAGCIRCUIT_SOAK_SEED), action " +
                      std::to_string(actions_) + ", last actions:\n";
    for (const std::string& line : history_) out += "  " + line + "\n";
    return out + program_.dump();
  }

  // One action chosen by the seed; false when the program misbehaved.
  ::testing::AssertionResult step() {
    ++actions_;
    const int roll = uniform(0, 99);
    if (small_) {
      // Keys typed at a screen too small to show are dropped: only typing,
      // garbage and a way back to a usable size make sense.
      if (roll < 30) return type();
      if (roll < 60) return garbage();
      return resizes();
    }
    if (roll < 14) return type();
    if (roll < 20) return paste();
    if (roll < 42) return garbage();
    if (roll < 67) return number();
    if (roll < 74) return help();
    if (roll < 78) return about();
    if (roll < 90) return menu();
    if (roll < 92) return suspend();
    return resizes();
  }

  // Back to 80 x 25 with no window open.
  ::testing::AssertionResult homeScreen() {
    program_.resize(80, 25);
    small_ = false;
    note("resize", "80x25");
    if (auto shown = titleShown(); !shown) return shown;
    return closeWindows();
  }

 private:
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <typename T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(uniform(0, static_cast<int>(from.size()) - 1))];
  }
  char pickFrom(std::string_view bytes) {
    return bytes[static_cast<std::size_t>(uniform(0, static_cast<int>(bytes.size()) - 1))];
  }

  void note(std::string_view what, std::string_view bytes) {
    std::string line = std::to_string(actions_) + " " + std::string(what) + ": ";
    const std::string shown = printable(bytes);
    line += shown.size() <= 200 ? shown
                                : shown.substr(0, 100) + " ... " + shown.substr(shown.size() - 100);
    history_.push_back(line);
    if (history_.size() > 12) history_.pop_front();
  }

  void send(std::string_view what, std::string_view bytes) {
    note(what, bytes);
    program_.send(bytes);
  }

  // Waits until the program has read every byte typed, has decided any
  // sequence left open (a lone Esc waits a moment for more) and has drawn.
  ::testing::AssertionResult drained() {
    program_.pump(Ms(10));
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    for (int emptyReads = 0; emptyReads < 2;) {
      int waiting = 0;
      if (input_ >= 0 && ::ioctl(input_, FIONREAD, &waiting) != 0) waiting = 0;
      emptyReads = waiting == 0 ? emptyReads + 1 : 0;
      if (Clock::now() > deadline) {
        return ::testing::AssertionFailure() << waiting << " bytes still unread" << log();
      }
      program_.pump(Ms(5));
    }
    program_.pump(Ms(40));
    if (!program_.settle(Ms(60)))
      return ::testing::AssertionFailure() << "no end of drawing" << log();
    if (!program_.running()) return ::testing::AssertionFailure() << "the program ended" << log();
    return ::testing::AssertionSuccess();
  }

  bool shown(std::string_view text) const { return program_.screen().find(text).has_value(); }
  bool calculationEnded() const {
    for (std::string_view text : kEndTexts) {
      if (shown(text)) return true;
    }
    return false;
  }

  ::testing::AssertionResult titleShown() {
    if (!program_.waitForScreenText(kExitKeyLabel) || !program_.settle(Ms(80))) {
      return ::testing::AssertionFailure() << "no title bar" << log();
    }
    return drained();
  }

  // Closes whatever the garbage opened (it holds function keys too), top
  // window first: a help or about screen over the menu hides the menu.
  ::testing::AssertionResult closeWindows() {
    for (int tries = 0; tries < 8; ++tries) {
      if (shown(kHelpHint) || shown(kAboutText)) {
        send("close", keys::Space);
      } else if (shown(kMenuTitle)) {
        send("close", keys::Esc);
      } else {
        return ::testing::AssertionSuccess();
      }
      if (auto done = drained(); !done) return done;
    }
    return ::testing::AssertionFailure() << "windows keep opening" << log();
  }

  ::testing::AssertionResult afterAction() {
    if (auto done = drained(); !done) return done;
    return closeWindows();
  }

  std::string randomText(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += pick(kTyped);
    return text;
  }

  ::testing::AssertionResult type() {
    send("type", randomText(uniform(1, 12)));
    return afterAction();
  }

  ::testing::AssertionResult paste() {
    std::string text = randomText(uniform(200, 3000));
    if (uniform(0, 1) == 1)
      text = std::string(keys::PasteStart) + text + std::string(keys::PasteEnd);
    send("paste", text);
    return afterAction();
  }

  // One piece of what a confused terminal, a stray report or line noise
  // sends: cut and whole control sequences, strings, broken UTF-8, NULs.
  std::string garbagePiece() {
    static constexpr std::string_view kParamBytes = "0123456789;;:?>=<";
    static constexpr std::string_view kText = "abc 012;xyz/.=";
    std::string piece;
    const auto params = [&] {
      for (int i = uniform(0, 7); i > 0; --i) piece += pickFrom(kParamBytes);
    };
    switch (uniform(0, 11)) {
      case 0:
      case 1:  // CSI, final byte or none
        piece = "\x1b[";
        params();
        if (uniform(0, 3) != 0) piece += static_cast<char>(uniform(0x40, 0x7E));
        break;
      case 2:  // SS3
        piece = "\x1bO";
        params();
        if (uniform(0, 3) != 0) piece += static_cast<char>(uniform(0x40, 0x7E));
        break;
      case 3:
      case 4: {  // OSC, DCS, APC, PM, SOS: ended by BEL, ST or nothing
        static constexpr std::string_view kIntroducers = "]]P_^X";
        piece = std::string("\x1b") + pickFrom(kIntroducers);
        for (int i = uniform(0, 20); i > 0; --i) piece += pickFrom(kText);
        const int end = uniform(0, 2);
        if (end == 0) piece += "\x07";
        if (end == 1) piece += "\x1b\\";
        break;
      }
      case 5: {  // bytes that are no UTF-8: stray continuations, overlong, surrogates, cut
        static const std::vector<std::string_view> kBroken = {
            "\x80", "\xBF\xBF", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF8\x88\x80",
            "\xFF", "\xFE",     "\xE2\x82", "\xF0\x9F\x98", "\xC3",         "\xF4\x90\x80\x80"};
        piece = pick(kBroken);
        break;
      }
      case 6:
        piece = std::string(static_cast<std::size_t>(uniform(1, 4)), '\0');
        break;
      case 7:  // Esc alone, doubled, or as Alt with a key
        piece = uniform(0, 1) ? "\x1b" : "\x1b\x1b";
        if (uniform(0, 1)) piece += static_cast<char>(uniform(0x21, 0x7E));
        break;
      case 8: {  // control characters that raise no signal and are no Enter
        static constexpr std::string_view kControls =
            "\x01\x02\x04\x05\x06\x07\x08\x09\x0b\x0c"
            "\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"
            "\x18\x19\x1d\x1e\x1f\x7f";
        piece = pickFrom(kControls);
        break;
      }
      case 9:  // an X10 mouse report, on row 3, where a click chooses nothing
        piece = "\x1b[M";
        for (int i = 0; i < 2; ++i) piece += static_cast<char>(uniform(0x20, 0xFF));
        piece += static_cast<char>(0x20 + 3);
        break;
      default:
        piece = randomText(uniform(1, 4));
        break;
    }
    return piece;
  }

  // No piece may end up as Enter, which would choose "Закончить" in a
  // menu that the garbage itself opened: no CR or LF, and no keypad Enter
  // (ESC O, parameters, M), also when it forms across two pieces.
  static void withoutEnter(std::string& bytes) {
    for (char& c : bytes) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    for (std::size_t at = bytes.find("\x1bO"); at != std::string::npos;
         at = bytes.find("\x1bO", at + 1)) {
      std::size_t end = at + 2;
      while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) ||
                                    bytes[end] == ';' || bytes[end] == ':')) {
        ++end;
      }
      if (end < bytes.size() && bytes[end] == 'M') bytes[end] = 'N';
    }
  }

  ::testing::AssertionResult garbage() {
    std::string bytes;
    for (int i = uniform(1, 12); i > 0; --i) bytes += garbagePiece();
    withoutEnter(bytes);
    send("garbage", bytes);
    return afterAction();
  }

  // A number typed and entered, when Enter cannot end the program: no
  // window open, the calculation not ended. The entry is emptied first, so
  // that what the garbage left there cannot make a zero or a negative value.
  ::testing::AssertionResult number() {
    if (calculationEnded()) return type();
    std::string keys(5, '\x7f');
    keys += std::to_string(uniform(1, 9));
    for (int i = uniform(0, 2); i > 0; --i) keys += std::to_string(uniform(0, 9));
    keys += keys::Enter;
    send("number", keys);
    return afterAction();
  }

  // Sends a function key and waits for its window.
  ::testing::AssertionResult opens(std::string_view what, std::string_view key,
                                   std::string_view text) {
    send(what, key);
    if (!program_.waitForScreenText(text)) {
      return ::testing::AssertionFailure() << "\"" << text << "\" not shown" << log();
    }
    return drained();
  }

  ::testing::AssertionResult closes(std::string_view key, std::string_view text) {
    send("close", key);
    if (!program_.waitUntil([text](const TermScreen& s) { return !s.find(text); })) {
      return ::testing::AssertionFailure() << "\"" << text << "\" still shown" << log();
    }
    return afterAction();
  }

  ::testing::AssertionResult help() {
    if (auto open = opens("F1", pick(kF1Forms), kHelpHint); !open) return open;
    return closes(pick(kClosingKeys), kHelpHint);
  }

  ::testing::AssertionResult about() {
    if (auto open = opens("F5", pick(kF5Forms), kAboutText); !open) return open;
    return closes(pick(kClosingKeys), kAboutText);
  }

  // F10, perhaps the help over the menu, then Esc or "Повторить ввод".
  ::testing::AssertionResult menu() {
    if (auto open = opens("F10", pick(kF10Forms), kMenuTitle); !open) return open;
    if (uniform(0, 3) == 0) {
      if (auto open = opens("F1", pick(kF1Forms), kHelpHint); !open) return open;
      send("close", pick(kClosingKeys));
      if (!program_.waitForScreenText(kMenuTitle)) {
        return ::testing::AssertionFailure() << "the menu is not back" << log();
      }
      if (auto done = drained(); !done) return done;
    }
    if (uniform(0, 5) != 0) return closes(keys::Esc, kMenuTitle);
    send("repeat", std::string(pick(kOneStep)) + std::string(keys::Enter));
    if (!program_.waitUntil([](const TermScreen& s) { return !s.find(kMenuTitle); })) {
      return ::testing::AssertionFailure() << "the menu stays" << log();
    }
    return afterAction();
  }

  // Ctrl+Z: the program gives the terminal back; with no job-control shell
  // to stop it under, it goes straight on and draws its screen again.
  ::testing::AssertionResult suspend() {
    send("suspend", keys::CtrlZ);
    if (auto done = drained(); !done) return done;
    return titleShown();
  }

  // A few quick size changes, below 80 x 25 and above; mostly the last one
  // leaves a screen big enough, sometimes one too small.
  ::testing::AssertionResult resizes() {
    std::string sizes;
    int cols = 80;
    int rows = 25;
    for (int i = uniform(1, 6); i > 0; --i) {
      const int kind = uniform(0, 9);
      const bool big = i == 1 && kind < 7;
      cols = big ? uniform(80, 120) : uniform(60, 120);
      rows = big ? uniform(25, 40) : uniform(20, 40);
      if (kind < 3) {
        cols = 80;
        rows = 25;
      }
      sizes += std::to_string(cols) + "x" + std::to_string(rows) + " ";
      program_.resize(cols, rows);
      program_.pump(Ms(3));
    }
    note("resize", sizes);
    small_ = cols < 80 || rows < 25;
    if (small_) return drained();
    return titleShown();
  }

  PtyProgram& program_;
  const unsigned seed_;
  std::mt19937 random_;
  int input_ = -1;
  int actions_ = 0;
  bool small_ = false;
  std::deque<std::string> history_;
};

TEST(Soak, RestlessUserLeavesTheProgramRunningAndItEndsCleanly) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  Soak soak(program, soakSeed());
  ASSERT_TRUE(soak.watchesInput()) << "cannot open the program's terminal through /proc";

  const auto start = Clock::now();
  for (int i = 0; i < kMostActions && Clock::now() - start < kBudget; ++i) {
    ASSERT_TRUE(soak.step());
  }
  ASSERT_TRUE(soak.homeScreen());
  ASSERT_TRUE(program.running()) << soak.log();

  // Row 1 as the restart point draws it, character and colour.
  EXPECT_EQ(program.rowText(1, 1, 12), kHelpKeyLabel) << soak.log();
  EXPECT_EQ(program.rowText(1, 13, 66), kTitle) << soak.log();
  EXPECT_EQ(program.rowText(1, 67, 79), kExitKeyLabel) << soak.log();
  EXPECT_EQ(program.rowText(1, 80, 80), " ") << soak.log();
  std::string where;
  EXPECT_TRUE(program.screen().rowAttrIs(1, 1, 12, kGreenOnBlack, &where)) << where << soak.log();
  EXPECT_TRUE(program.screen().rowAttrIs(1, 13, 66, kBlackOnGrey, &where)) << where << soak.log();
  EXPECT_TRUE(program.screen().rowAttrIs(1, 67, 79, kGreenOnBlack, &where)) << where << soak.log();
  EXPECT_TRUE(program.screen().rowAttrIs(1, 80, 80, kWhiteOnBlue, &where)) << where << soak.log();
  // No cell is left in the terminal's own colours or off the palette.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_GE(program.cellAt(row, col).attr(), 0)
          << row << "," << col << ": " << program.cellAt(row, col) << soak.log();
    }
  }
  EXPECT_TRUE(program.altScreenActive());
  EXPECT_FALSE(program.cursorVisible());

  program.send(keys::F10);
  ASSERT_TRUE(program.waitForScreenText(kMenuTitle)) << soak.log();
  program.settle();
  program.send(keys::Enter);
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(0)) << soak.log();
  EXPECT_EQ(program.terminalRestoreFault(), "") << soak.log();
  EXPECT_TRUE(program.screen().find(kCredit)) << soak.log();
}

}  // namespace
}  // namespace magcircuit::e2e
