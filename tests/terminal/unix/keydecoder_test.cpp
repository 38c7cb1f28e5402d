// SPDX-License-Identifier: MIT
#include "terminal/unix/keydecoder.h"

#include <gtest/gtest.h>

#include <csignal>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "terminal/unix/key_names.h"

// Octal escapes where a letter follows a byte: a hex escape would swallow it.
namespace magcircuit {
namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;
using Keys = std::vector<Key>;
using Flavor = TerminalFlavor;

const Clock::time_point t0 = Clock::time_point{} + 100s;

Key ch(unsigned char code) {
  return Key::ordinary(code);
}
Key k(std::string_view name) {
  return test_keys::key(name);
}
const Key kUnknown = k("Unknown");

}  // namespace

namespace {

const Key kEsc = ch(27);

std::string printable(std::string_view bytes) {
  std::string s;
  for (unsigned char b : bytes) {
    if (b == 0x1B) {
      s += "ESC ";
    } else if (b < 0x20 || b >= 0x7F) {
      s += "\\x" + std::to_string(b) + " ";
    } else {
      s += static_cast<char>(b);
    }
  }
  return s;
}

// Feeds the chunks at one moment, then lets anything pending time out.
Keys decode(Flavor flavor, const std::vector<std::string>& chunks) {
  KeyDecoder decoder(flavor);
  Keys keys;
  for (const std::string& chunk : chunks) decoder.feed(chunk, t0, keys);
  decoder.expire(t0 + 1s, keys);
  return keys;
}

struct DecodeCase {
  Flavor flavor;
  std::string bytes;
  Keys expected;
};

// Sequences every flavour decodes alike, checked in the xterm flavour.
const std::vector<DecodeCase> kCases = {
    // Plain bytes and control keys.
    {Flavor::Xterm, "a", {ch('a')}},
    {Flavor::Xterm, "Z5 -.+", {ch('Z'), ch('5'), ch(' '), ch('-'), ch('.'), ch('+')}},
    {Flavor::Xterm, "\r", {k("Enter")}},
    {Flavor::Xterm, "\n", {k("Enter")}},
    {Flavor::Xterm, "\x7f", {k("Backspace")}},
    {Flavor::Xterm, "\b", {k("Backspace")}},
    {Flavor::Xterm, "\t", {k("Tab")}},
    {Flavor::Xterm, "\x01\x1a", {ch(1), ch(26)}},
    {Flavor::Xterm, std::string(1, '\0'), {k("Ctrl+Space")}},
    // UTF-8 characters the code page has, and some it has not.
    {Flavor::Xterm, "ж", {ch(0xA6)}},
    {Flavor::Xterm, "Я", {ch(0x9F)}},
    {Flavor::Xterm, "ё", {ch(0xF1)}},
    {Flavor::Xterm, "№", {ch(0xFC)}},
    {Flavor::Xterm, "═▄", {ch(0xCD), ch(0xDC)}},
    {Flavor::Xterm, "\u00a0", {ch(0xFF)}},
    {Flavor::Xterm, "é", {kUnknown}},
    {Flavor::Xterm, "😀", {kUnknown}},
    {Flavor::Xterm, "←", {kUnknown}},  // the glyph of code 27 is not Esc
    {Flavor::Xterm, "♪", {kUnknown}},  // nor that of 13 Enter
    // Arrows, plain and with modifiers.
    {Flavor::Xterm, "\x1b[A\x1b[B\x1b[C\x1b[D", {k("Up"), k("Down"), k("Right"), k("Left")}},
    {Flavor::Xterm, "\x1bOA\x1bOB\x1bOC\x1bOD", {k("Up"), k("Down"), k("Right"), k("Left")}},
    {Flavor::Xterm, "\x1b[1;2A", {k("Up")}},
    {Flavor::Xterm, "\x1b[1;5D", {k("Ctrl+Left")}},
    {Flavor::Xterm, "\x1b[1;5C", {k("Ctrl+Right")}},
    {Flavor::Xterm, "\x1b[1;5A", {k("Ctrl+Up")}},
    {Flavor::Xterm, "\x1b[1;3A", {k("Alt+Up")}},
    {Flavor::Xterm, "\x1b[1;7D", {k("Alt+Left")}},  // Ctrl+Alt: Alt wins
    {Flavor::Xterm, "\x1b[1;9B", {k("Alt+Down")}},  // Meta counts as Alt
    {Flavor::Xterm, "\x1bO5A", {k("Ctrl+Up")}},
    // Home, End, Page Up, Page Down, Insert, Delete in their forms.
    {Flavor::Xterm, "\x1b[H\x1b[F\x1bOH\x1bOF", {k("Home"), k("End"), k("Home"), k("End")}},
    {Flavor::Xterm, "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {k("Home"), k("End"), k("Home"), k("End")}},
    {Flavor::Xterm,
     "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {k("Insert"), k("Delete"), k("Page Up"), k("Page Down")}},
    {Flavor::Xterm, "\x1b[1;5H\x1b[1;5F", {k("Ctrl+Home"), k("Ctrl+End")}},
    {Flavor::Xterm,
     "\x1b[3;5~\x1b[2;3~\x1b[6;3~",
     {k("Ctrl+Delete"), k("Alt+Insert"), k("Alt+Page Down")}},
    {Flavor::Xterm, "\x1b[E\x1bOE\x1b[G", {k("Keypad 5"), k("Keypad 5"), k("Keypad 5")}},
    // The keypad in application mode.
    {Flavor::Xterm,
     "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
     {ch('0'), ch('1'), ch('2'), ch('3'), ch('4'), ch('5'), ch('6'), ch('7'), ch('8'), ch('9')}},
    {Flavor::Xterm,
     "\x1bOM\x1bOk\x1bOm\x1bOn\x1bOj\x1bOo",
     {k("Enter"), ch('+'), ch('-'), ch('.'), ch('*'), ch('/')}},
    // F1..F12 alone.
    {Flavor::Xterm, "\x1bOP\x1bOQ\x1bOR\x1bOS", {k("F1"), k("F2"), k("F3"), k("F4")}},
    {Flavor::Xterm, "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {k("F1"), k("F2"), k("F3"), k("F4")}},
    {Flavor::Xterm, "\x1b[15~\x1b[17~\x1b[18~", {k("F5"), k("F6"), k("F7")}},
    {Flavor::Xterm, "\x1b[19~\x1b[20~\x1b[21~", {k("F8"), k("F9"), k("F10")}},
    {Flavor::Xterm, "\x1b[23~\x1b[24~", {k("F11"), k("F12")}},
    {Flavor::Xterm, "\x1b[[A\x1b[[E", {k("F1"), k("F5")}},
    // F-keys with Shift, Ctrl, Alt (xterm, VTE, kitty, alacritty, Windows Terminal).
    {Flavor::Xterm, "\x1b[1;2P", {k("Shift+F1")}},
    {Flavor::Xterm, "\x1b[1;5P", {k("Ctrl+F1")}},
    {Flavor::Xterm, "\x1b[1;3P", {k("Alt+F1")}},
    {Flavor::Xterm, "\x1b[1;2Q\x1b[1;2R\x1b[1;2S", {k("Shift+F2"), k("Shift+F3"), k("Shift+F4")}},
    {Flavor::Xterm, "\x1b[13;2~", {k("Shift+F3")}},
    {Flavor::Xterm, "\x1b[15;2~\x1b[15;5~\x1b[15;3~", {k("Shift+F5"), k("Ctrl+F5"), k("Alt+F5")}},
    {Flavor::Xterm,
     "\x1b[21;2~\x1b[21;5~\x1b[21;3~",
     {k("Shift+F10"), k("Ctrl+F10"), k("Alt+F10")}},
    {Flavor::Xterm, "\x1b[23;2~\x1b[24;2~", {k("Shift+F11"), k("Shift+F12")}},
    {Flavor::Xterm, "\x1b[23;5~\x1b[24;5~", {k("Ctrl+F11"), k("Ctrl+F12")}},
    {Flavor::Xterm, "\x1b[23;3~\x1b[24;3~", {k("Alt+F11"), k("Alt+F12")}},
    {Flavor::Xterm, "\x1b[P\x1b[Q\x1b[S", {k("F1"), k("F2"), k("F4")}},  // the kitty protocol
    {Flavor::Rxvt, "\x1b[P\x1b[Q\x1b[S", {k("F1"), k("F2"), k("F4")}},
    {Flavor::Xterm, "\x1b[1;6Q", {k("Ctrl+F2")}},  // Ctrl+Shift: Ctrl wins
    {Flavor::Xterm, "\x1b[1;8P", {k("Alt+F1")}},   // all three: Alt wins
    {Flavor::Xterm, "\x1b[25~\x1b[34~", {k("Shift+F3"), k("Shift+F10")}},
    // konsole: the modifier inside SS3.
    {Flavor::Xterm, "\x1bO2P", {k("Shift+F1")}},
    {Flavor::Xterm, "\x1bO5S", {k("Ctrl+F4")}},
    {Flavor::Xterm, "\x1bO3Q", {k("Alt+F2")}},
    {Flavor::Xterm, "\x1bO1;2P", {k("Shift+F1")}},
    // Esc before a character, Enter, Backspace or Space: Esc, then the key
    // (what a multiplexer sends for Esc and a key typed right after it).
    {Flavor::Xterm,
     "\033a\033q\033m\033z\033P",
     {kEsc, ch('a'), kEsc, ch('q'), kEsc, ch('m'), kEsc, ch('z'), kEsc, ch('P')}},
    {Flavor::Xterm,
     "\0335\033-\033.\033,",
     {kEsc, ch('5'), kEsc, ch('-'), kEsc, ch('.'), kEsc, ch('.')}},
    {Flavor::Xterm, "\x1bф\x1bЖ", {kEsc, ch(0xE4), kEsc, ch(0x86)}},
    {Flavor::Xterm,
     "\x1b\r\x1b\x7f\x1b\x08\x1b ",
     {kEsc, ch(13), kEsc, ch(8), kEsc, ch(8), kEsc, ch(' ')}},
    {Flavor::LinuxConsole, "\0331\033\r", {kEsc, ch('1'), kEsc, ch(13)}},
    {Flavor::Xterm, "\x1b\t", {k("Alt+Tab")}},  // a control key keeps its Alt
    // A comma is the point.
    {Flavor::Xterm, "1,5", {ch('1'), ch('.'), ch('5')}},
    {Flavor::Xterm, "\x1b[Z", {k("Shift+Tab")}},
    // rxvt.
    {Flavor::Rxvt, "\x1b[11~\x1b[21~", {k("F1"), k("F10")}},
    {Flavor::Rxvt, "\x1b[23~\x1b[24~", {k("Shift+F1"), k("Shift+F2")}},
    {Flavor::Rxvt,
     "\x1b[25~\x1b[26~\x1b[28~\x1b[29~",
     {k("Shift+F3"), k("Shift+F4"), k("Shift+F5"), k("Shift+F6")}},
    {Flavor::Rxvt,
     "\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
     {k("Shift+F7"), k("Shift+F8"), k("Shift+F9"), k("Shift+F10")}},
    {Flavor::Rxvt, "\x1b[23$\x1b[24$", {k("Shift+F11"), k("Shift+F12")}},
    {Flavor::Rxvt, "\x1b[11^\x1b[15^\x1b[21^", {k("Ctrl+F1"), k("Ctrl+F5"), k("Ctrl+F10")}},
    {Flavor::Rxvt, "\x1b[23^\x1b[34^", {k("Ctrl+F1"), k("Ctrl+F10")}},
    {Flavor::Rxvt, "\x1b[23@\x1b[24@", {k("Ctrl+F11"), k("Ctrl+F12")}},
    {Flavor::Rxvt, "\x1b[a\x1b[b\x1b[c\x1b[d", {k("Up"), k("Down"), k("Right"), k("Left")}},
    {Flavor::Rxvt,
     "\x1bOa\x1bOb\x1bOc\x1bOd",
     {k("Ctrl+Up"), k("Ctrl+Down"), k("Ctrl+Right"), k("Ctrl+Left")}},
    {Flavor::Rxvt,
     "\x1b[7~\x1b[8~\x1b[7$\x1b[7^\x1b[8^",
     {k("Home"), k("End"), k("Home"), k("Ctrl+Home"), k("Ctrl+End")}},
    {Flavor::Rxvt, "\x1b\x1b[11~", {k("Alt+F1")}},  // rxvt's Alt: an Esc before the key
    {Flavor::Rxvt, "\x1b\x1b[A", {k("Alt+Up")}},
    {Flavor::Rxvt, "\x1b\x1bOp", {k("Alt+0")}},
    // The Linux console.
    {Flavor::LinuxConsole,
     "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {k("F1"), k("F2"), k("F3"), k("F4"), k("F5")}},
    {Flavor::LinuxConsole, "\x1b[17~\x1b[21~", {k("F6"), k("F10")}},
    {Flavor::LinuxConsole,
     "\x1b[23~\x1b[24~\x1b[25~\x1b[34~",
     {k("Shift+F1"), k("Shift+F2"), k("Shift+F3"), k("Shift+F10")}},
    {Flavor::LinuxConsole,
     "\x1b[1~\x1b[4~\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {k("Home"), k("End"), k("Insert"), k("Delete"), k("Page Up"), k("Page Down")}},
    {Flavor::LinuxConsole, "\x1b[P", {kUnknown}},  // Pause: a key, if none the program knows
    {Flavor::LinuxConsole, "\x1b[[Z", {}},
};

TEST(KeyDecoder, DecodesEveryForm) {
  for (const DecodeCase& c : kCases) {
    EXPECT_EQ(decode(c.flavor, {c.bytes}), c.expected) << printable(c.bytes);
  }
}

TEST(KeyDecoder, EveryCaseSurvivesAnySplit) {
  for (const DecodeCase& c : kCases) {
    std::vector<std::string> single;
    for (char b : c.bytes) single.emplace_back(1, b);
    EXPECT_EQ(decode(c.flavor, single), c.expected) << "byte by byte: " << printable(c.bytes);
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(decode(c.flavor, {c.bytes.substr(0, cut), c.bytes.substr(cut)}), c.expected)
          << "cut at " << cut << ": " << printable(c.bytes);
    }
  }
}

TEST(KeyDecoder, BytesSpreadOverTimeStillDecodeWithinTheWait) {
  // Each byte comes just inside the wait after the one before.
  KeyDecoder decoder;
  Keys keys;
  const std::string bytes = "\x1b[15;5~";
  const auto gap = KeyDecoder::kEscWait - 1ms;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    decoder.feed(bytes.substr(i, 1), t0 + gap * static_cast<int>(i), keys);
  }
  EXPECT_EQ(keys, (Keys{k("Ctrl+F5")}));
}

TEST(KeyDecoder, TermChoosesTheFlavour) {
  struct TermCase {
    const char* term;
    Flavor flavor;
  };
  for (TermCase c : {TermCase{"xterm-256color", Flavor::Xterm},
                     {"screen", Flavor::Xterm},
                     {"tmux-256color", Flavor::Xterm},
                     {"vte", Flavor::Xterm},
                     {"xterm-kitty", Flavor::Xterm},
                     {"alacritty", Flavor::Xterm},
                     {"konsole", Flavor::Xterm},
                     {"", Flavor::Xterm},
                     {"rxvt", Flavor::Rxvt},
                     {"rxvt-unicode-256color", Flavor::Rxvt},
                     {"urxvt", Flavor::Rxvt},
                     {"linux", Flavor::LinuxConsole}}) {
    EXPECT_EQ(flavorFromTerm(c.term), c.flavor) << c.term;
  }
}

TEST(KeyDecoder, LinuxConsoleAddsTheRealModifiers) {
  struct ProbeCase {
    std::string bytes;
    int held;  // bit 0 Shift, bit 2 Ctrl, bit 3 Alt
    Key expected;
  };
  const ProbeCase cases[] = {
      {"\x1b[[A", 0, k("F1")},        {"\x1b[[A", 1, k("Shift+F1")}, {"\x1b[[A", 4, k("Ctrl+F1")},
      {"\x1b[[A", 8, k("Alt+F1")},    {"\x1b[[A", 5, k("Ctrl+F1")},  {"\x1b[[E", 4, k("Ctrl+F5")},
      {"\x1b[21~", 8, k("Alt+F10")},  {"\x1b[23~", 0, k("F11")},     {"\x1b[23~", 1, k("Shift+F1")},
      {"\x1b[23~", 4, k("Ctrl+F11")}, {"\x1b[24~", 5, k("Ctrl+F2")}, {"\x1b[28~", 1, k("Shift+F5")},
      {"\x1b[A", 4, k("Up")},   // only function keys ask
      {"\x1b[[A", 2, k("F1")},  // AltGr is not Alt
  };
  for (const ProbeCase& c : cases) {
    KeyDecoder decoder(Flavor::LinuxConsole);
    decoder.setModifierProbe([&] { return c.held; });
    Keys keys;
    decoder.feed(c.bytes, t0, keys);
    EXPECT_EQ(keys, Keys{c.expected}) << printable(c.bytes) << " held " << c.held;
  }
}

TEST(KeyDecoder, ProbeIsForTheLinuxConsoleOnly) {
  KeyDecoder decoder(Flavor::Xterm);
  decoder.setModifierProbe([] { return 4; });
  Keys keys;
  decoder.feed("\x1bOP", t0, keys);
  EXPECT_EQ(keys, Keys{k("F1")});
}

TEST(KeyDecoder, LoneEscWaitsForItsDeadline) {
  KeyDecoder decoder;
  Keys keys;
  decoder.feed("\x1b", t0, keys);
  EXPECT_TRUE(keys.empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  const auto wait = KeyDecoder::kEscWait;
  EXPECT_LE(wait, 25ms);
  EXPECT_EQ(*decoder.deadline(), t0 + wait);
  decoder.expire(t0 + wait - 1ms, keys);
  EXPECT_TRUE(keys.empty()) << "decided before the wait was over";
  decoder.expire(t0 + wait, keys);
  EXPECT_EQ(keys, Keys{kEsc});
  EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, NoDeadlineWithNothingPending) {
  KeyDecoder decoder;
  Keys keys;
  EXPECT_FALSE(decoder.deadline().has_value());
  decoder.feed("a\x1b[A", t0, keys);
  EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, EscThenLateBytesAreSeparateKeys) {
  struct TimedCase {
    std::string first;
    std::chrono::milliseconds gap;
    std::string second;
    Keys expected;
  };
  const TimedCase cases[] = {
      {"\x1b", 10ms, "[A", {k("Up")}},
      {"\x1b", 30ms, "a", {kEsc, ch('a')}},
      {"\x1b", 30ms, "[A", {kEsc, ch('['), ch('A')}},
      {"\x1b", 25ms, "a", {kEsc, ch('a')}},
      {"\x1b[1;5", 30ms, "A", {kUnknown, ch('A')}},    // never typed as "[1;5"
      {"\x1b[", 30ms, "A", {kEsc, ch('['), ch('A')}},  // Esc and [ alone were Esc and [
      {"\x1bO", 30ms, "P", {kEsc, ch('O'), ch('P')}},
      {"\x1b]", 30ms, "x", {kEsc, ch(']'), ch('x')}},
      {"\x1b\x1b", 30ms, "a", {kEsc, kEsc, ch('a')}},
      {"\x1b]0;title", 30ms, "x", {kUnknown, ch('x')}},
      {"\x1b[M ", 30ms, "x", {kUnknown, ch('x')}},
      {"\xd0", 30ms, "\xb6", {}},  // a cut character, then a stray byte
      {"\x1b\xd0", 30ms, "\xb6", {kEsc}},
  };
  for (const TimedCase& c : cases) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed(c.first, t0, keys);
    decoder.feed(c.second, t0 + c.gap, keys);
    decoder.expire(t0 + 10s, keys);
    EXPECT_EQ(keys, c.expected) << printable(c.first) << " +" << c.gap.count() << "ms "
                                << printable(c.second);
  }
}

// A pause on the line right after the ESC of an answer the program waits
// for: the rest of the answer still makes it an answer, dropped whole, and
// a key typed after an Esc still makes that Esc a key.
TEST(KeyDecoder, AnAnswerSplitAfterItsEscIsStillAnAnswer) {
  using Kind = TerminalReport::Kind;
  struct SplitCase {
    std::string first;
    std::string rest;  // 600 ms later
    bool answerOwed;
    Keys expected;
    std::vector<Kind> reports;
  };
  const SplitCase cases[] = {
      {"\x1b", "P>|XTerm(379)\x1b\\", true, {}, {Kind::Version}},
      {"\x1b", "[?62;22c", true, {}, {Kind::DeviceAttributes}},
      {"\x1b", "[?2026;2$y", true, {}, {Kind::Mode}},
      {"\x1b", "[0n", true, {}, {Kind::Status}},
      {"\x1b", "P1+r524742\x1b\\", true, {}, {Kind::DirectColour}},
      {"\x1bP", ">|XTerm(379)\x1b\\", true, {}, {Kind::Version}},
      {"\x1b[?6", "2c", true, {}, {Kind::DeviceAttributes}},
      // Keys after an Esc are no answer, owed or not.
      {"\x1b", "5", true, {kEsc, ch('5')}, {}},
      {"\x1b", "\r", true, {kEsc, ch(13)}, {}},
      {"\x1b", "[A", true, {kEsc, ch('['), ch('A')}, {}},
      {"\x1b", "Pa", true, {kEsc, ch('P'), ch('a')}, {}},
      {"\x1b", "\x1b[A", true, {kEsc, k("Up")}, {}},
      // Nothing owed: the Esc was a key long before the rest came.
      {"\x1b", "[0n", false, {kEsc, ch('['), ch('0'), ch('n')}, {}},
  };
  for (const SplitCase& c : cases) {
    KeyDecoder decoder;
    const bool owed = c.answerOwed;
    decoder.setAnswersAwaited([owed]() -> std::optional<Clock::time_point> {
      if (!owed) return std::nullopt;
      return t0 + 5s;
    });
    Keys keys;
    decoder.feed(c.first, t0, keys);
    decoder.expire(t0 + 30ms, keys);
    decoder.feed(c.rest, t0 + 600ms, keys);
    decoder.expire(t0 + 10s, keys);
    std::vector<Kind> reports;
    for (const TerminalReport& report : decoder.takeReports()) reports.push_back(report.kind);
    const std::string what = printable(c.first) + " +600ms " + printable(c.rest);
    EXPECT_EQ(keys, c.expected) << what;
    EXPECT_EQ(reports, c.reports) << what;
  }
}

// While an answer is owed a lone Esc waits longer, but not for ever: it is
// a key once the longer wait is over, and at the usual time once nothing
// is owed any more.
TEST(KeyDecoder, ALoneEscWaitsLongerOnlyWhileAnAnswerIsOwed) {
  std::optional<Clock::time_point> owedUntil = t0 + 5s;
  KeyDecoder decoder;
  decoder.setAnswersAwaited([&owedUntil] { return owedUntil; });
  Keys keys;
  decoder.feed("\x1b", t0, keys);
  EXPECT_EQ(decoder.deadline(), t0 + KeyDecoder::kAnswerGap);
  decoder.expire(t0 + KeyDecoder::kAnswerGap - 1ms, keys);
  EXPECT_TRUE(keys.empty());
  decoder.expire(t0 + KeyDecoder::kAnswerGap, keys);
  EXPECT_EQ(keys, (Keys{kEsc}));

  keys.clear();
  decoder.feed("\x1b", t0 + 2s, keys);
  owedUntil.reset();  // the answer came meanwhile
  EXPECT_EQ(decoder.deadline(), t0 + 2s + KeyDecoder::kEscWait);
  decoder.expire(t0 + 2s + KeyDecoder::kEscWait, keys);
  EXPECT_EQ(keys, (Keys{kEsc}));
}

TEST(KeyDecoder, RepeatedEscapes) {
  struct EscCase {
    std::string bytes;
    Keys expected;
  };
  const EscCase cases[] = {
      {"\x1b\x1b", {kEsc, kEsc}},           {"\x1b\x1b\x1b", {kEsc, kEsc, kEsc}},
      {"\033\033a", {kEsc, kEsc, ch('a')}}, {"\x1b\x1b\r", {kEsc, kEsc, ch(13)}},
      {"\x1b\x1b[", {kEsc, kEsc, ch('[')}}, {"\x1b\x1b]0;t\x07", {kEsc}},
  };
  for (const EscCase& c : cases) {
    EXPECT_EQ(decode(Flavor::Xterm, {c.bytes}), c.expected) << printable(c.bytes);
  }
}

// Complete sequences that name no key: reports no query asked for, paste
// markers, strings, cursor movements, keys let go. None is a key, so none
// erases a digit as an unknown key would.
const std::string kNoKeys[] = {
    "\x1b[200~",  // bracketed paste
    "\x1b[201~",
    "\x1b[I",  // focus in and out
    "\x1b[O",
    "\x1b[R",  // cursor position reports, with the kitty protocol off
    "\x1b[12;40R",
    "\x1b[1;1R",
    "\x1b[?12;40;1R",
    "\x1b[?1004;1$y",  // mode reports
    "\x1b[2;2$y",
    "\x1b[>1;10;0c",  // secondary device attributes
    "\x1b[27;5;13~",
    "\x1b[2 q",
    "\x1b[99~",
    "\x1b[8;25;80t",
    "\x1b[2;3;4A",
    "\x1b[5A",
    "\x1b[2;5H",
    "\x1b[u",
    "\x1b[5u",
    "\x1b[1;1:3A",  // releases in the kitty protocol
    "\x1b[97;1:3u",
    "\x1b[27;1:3u",
    "\x1b[1;5:3P",
    "\x1bOz",
    "\x1b[[1",
    "\x1b]11;rgb:0000/0000/0000\x07",  // strings
    "\x1b]0;ж[A\x1b\\",
    "\x1bP1$r0m\x1b\\",
    "\x1b_Gi=1;OK\x1b\\",
    "\x1b^pm\x1b\\",
    "\x1bXsos\x1b\\",
};

TEST(KeyDecoder, SequencesThatNameNoKeyAreDroppedWhole) {
  for (const std::string& bytes : kNoKeys) {
    for (Flavor flavor : {Flavor::Xterm, Flavor::Rxvt, Flavor::LinuxConsole}) {
      EXPECT_EQ(decode(flavor, {bytes + "x"}), (Keys{ch('x')})) << printable(bytes);
      // However it is cut into reads.
      for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        EXPECT_EQ(decode(flavor, {bytes.substr(0, cut), bytes.substr(cut) + "x"}), (Keys{ch('x')}))
            << "cut at " << cut << ": " << printable(bytes);
      }
      // An Esc pressed just before stays the Esc key.
      EXPECT_EQ(decode(flavor, {"\x1b" + bytes + "x"}), (Keys{kEsc, ch('x')}))
          << "Esc, " << printable(bytes);
    }
  }
}

struct MouseCase {
  std::string bytes;
  Keys expected;  // followed by "x" in every case
};

// A left-button press clicks the terminal cell it names (column first in the
// report); releases, the other buttons, the wheel and motion are nothing at
// all, so they never erase a digit as an unknown key would.
TEST(KeyDecoder, MouseReportsGiveClicksOnlyForLeftPresses) {
  const Key x = ch('x');
  const MouseCase cases[] = {
      {"\x1b[<0;12;5M", {Key::click(5, 12), x}},
      {"\x1b[<0;12;5m", {x}},  // release
      {"\x1b[<0;80;25M\x1b[<0;80;25m", {Key::click(25, 80), x}},
      {"\x1b[<0;300;120M", {Key::click(120, 300), x}},  // beyond what X10 can say
      {"\x1b[<4;3;1M", {Key::click(1, 3), x}},          // with Shift
      {"\x1b[<16;3;1M", {Key::click(1, 3), x}},         // with Ctrl
      {"\x1b[<8;3;1M", {Key::click(1, 3), x}},          // with Alt
      {"\x1b[<1;3;1M", {x}},                            // middle button
      {"\x1b[<2;3;1M", {x}},                            // right button
      {"\x1b[<32;3;1M", {x}},                           // dragged with the left button
      {"\x1b[<35;3;1M", {x}},                           // moved with no button
      {"\x1b[<64;3;1M", {x}},                           // wheel up
      {"\x1b[<65;3;1M", {x}},                           // wheel down
      {"\x1b[<128;3;1M", {x}},                          // an eighth button
      {"\x1b[M !!", {Key::click(1, 1), x}},             // X10: press at 1,1
      {"\x1b[M#!!", {x}},                               // X10 release
      {"\x1b[M`$!", {x}},                               // X10 wheel up
      {"\x1b[M\x20\x70\x38", {Key::click(24, 80), x}},
      {"\x1b[<0;12M", {x}},  // no row: nothing
  };
  for (const MouseCase& c : cases) {
    for (Flavor flavor : {Flavor::Xterm, Flavor::Rxvt}) {
      EXPECT_EQ(decode(flavor, {c.bytes + "x"}), c.expected) << printable(c.bytes);
    }
  }
}

TEST(KeyDecoder, AMouseReportCutBetweenReadsIsStillOneClick) {
  EXPECT_EQ(decode(Flavor::Xterm, {"\x1b[<0;1", "2;5", "M1"}), (Keys{Key::click(5, 12), ch('1')}));
  EXPECT_EQ(decode(Flavor::Xterm, {"\x1b[M", " ", "!!2"}), (Keys{Key::click(1, 1), ch('2')}));
}

struct KittyCase {
  std::string bytes;
  Key expected;
};

// The kitty keyboard protocol's first level sends Esc, keys with Alt or
// Ctrl and the keypad as ESC [ code ; modifiers u: each gives the key the
// older forms of the same press give, Cyrillic letters included.
TEST(KeyDecoder, KittyProtocolFormsGiveTheSameKeysAsTheOlderForms) {
  const KittyCase cases[] = {
      {"\x1b[27u", kEsc},
      {"\x1b[97;3u", k("Alt+A")},
      {"\x1b[97;4u", k("Alt+A")},    // Alt+Shift
      {"\x1b[1092;3u", k("Alt+A")},  // ф is on the A key
      {"\x1b[49;3u", k("Alt+1")},
      {"\x1b[97;5u", ch(1)},  // Ctrl+A
      {"\x1b[91;5u", kEsc},   // Ctrl+[
      {"\x1b[13u", k("Enter")},
      {"\x1b[13;3u", k("Alt+Enter")},
      {"\x1b[13;5u", k("Enter")},
      {"\x1b[127u", k("Backspace")},
      {"\x1b[127;3u", k("Alt+Backspace")},
      {"\x1b[9u", k("Tab")},
      {"\x1b[9;2u", k("Shift+Tab")},
      {"\x1b[1078u", ch(0xA6)},      // ж
      {"\x1b[57399u", ch('0')},      // keypad 0
      {"\x1b[57408;129u", ch('9')},  // keypad 9, Num Lock on
      {"\x1b[57409u", ch('.')},
      {"\x1b[57412u", ch('-')},
      {"\x1b[57413u", ch('+')},
      {"\x1b[57414u", k("Enter")},
      {"\x1b[57417u", k("Left")},
      {"\x1b[57419u", k("Up")},
      {"\x1b[57420;5u", k("Ctrl+Down")},
      {"\x1b[57427u", k("Keypad 5")},
      {"\x1b[57427~", k("Keypad 5")},
      {"\x1b[57410u", ch('/')},
      {"\x1b[57411u", ch('*')},
      {"\x1b[57415u", ch('=')},
      {"\x1b[57416u", ch(',')},
      {"\x1b[57418;3u", k("Alt+Right")},
      {"\x1b[57421u", k("Page Up")},
      {"\x1b[57422u", k("Page Down")},
      {"\x1b[57423u", k("Home")},
      {"\x1b[57424u", k("End")},
      {"\x1b[57425u", k("Insert")},
      {"\x1b[57426;5u", k("Ctrl+Delete")},
      {"\x1b[57376u", k("Unknown")},  // F13: no PC key
      // Sub-parameters: a repeat, the shifted key, the text typed.
      {"\x1b[97;3:2u", k("Alt+A")},
      {"\x1b[27;1:1u", kEsc},
      {"\x1b[1078:1046;4u", k("Alt+;")},
      {"\x1b[97;;97u", ch('a')},
      {"\x1b[1;1:2A", k("Up")},
      // Caps Lock and Num Lock are no modifiers; Meta counts as Alt.
      {"\x1b[97;69u", ch(1)},      // Ctrl+A with Caps Lock: 1 + 4 + 64
      {"\x1b[99;7u", k("Alt+C")},  // Ctrl+Alt+C is no signal
      {"\x1b[97;33u", k("Alt+A")},
      // F1..F12, the arrows and the editing pad keep their forms in this
      // level; F1, F2 and F4 without a modifier lose their 1;.
      {"\x1b[P", k("F1")},
      {"\x1b[Q", k("F2")},
      {"\x1b[S", k("F4")},
      {"\x1b[1;2P", k("Shift+F1")},
      {"\x1b[1;5Q", k("Ctrl+F2")},
      {"\x1b[1;3S", k("Alt+F4")},
      {"\x1b[13~", k("F3")},
      {"\x1b[13;5~", k("Ctrl+F3")},
      {"\x1b[15~", k("F5")},
      {"\x1b[21;3~", k("Alt+F10")},
      {"\x1b[24;2~", k("Shift+F12")},
      {"\x1b[1;3D", k("Alt+Left")},
      {"\x1b[1;5H", k("Ctrl+Home")},
      {"\x1b[7~", k("Home")},
      {"\x1b[5;5~", k("Ctrl+Page Up")},
      {"\x1b[1;3E", k("Keypad 5")},
  };
  for (const KittyCase& c : cases) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed(c.bytes + "x", t0, keys);
    EXPECT_EQ(keys, (Keys{c.expected, ch('x')})) << printable(c.bytes);
    // Complete at once: no timer waits for more.
    EXPECT_FALSE(decoder.deadline().has_value()) << printable(c.bytes);
  }
}

// The bytes kitty 0.26.5 sent for real key presses (scripts/survey-terminal-keys.sh
// kitty, Xvfb and xdotool) with the protocol's first level pushed, as the
// program pushes it; Num Lock was on for the later keys (129 = 1 + 128).
TEST(KeyDecoder, KittySurveyedBytesGiveTheirKeys) {
  struct Surveyed {
    const char* pressed;
    std::string bytes;
    Key expected;
  };
  const Surveyed cases[] = {
      {"F1", "\x1b[P", k("F1")},
      {"F2", "\x1b[Q", k("F2")},
      {"F3", "\x1b[R", k("F3")},
      {"F4", "\x1b[S", k("F4")},
      {"F5", "\x1b[15~", k("F5")},
      {"F6", "\x1b[17~", k("F6")},
      {"F7", "\x1b[18~", k("F7")},
      {"F8", "\x1b[19~", k("F8")},
      {"F9", "\x1b[20~", k("F9")},
      {"F10", "\x1b[21~", k("F10")},
      {"F11", "\x1b[23~", k("F11")},
      {"F12", "\x1b[24~", k("F12")},
      {"shift+F1", "\x1b[1;2P", k("Shift+F1")},
      {"ctrl+F1", "\x1b[1;5P", k("Ctrl+F1")},
      {"alt+F1", "\x1b[1;3P", k("Alt+F1")},
      {"shift+F3", "\x1b[1;2R", k("Shift+F3")},
      {"ctrl+F3", "\x1b[1;5R", k("Ctrl+F3")},
      {"alt+F3", "\x1b[1;3R", k("Alt+F3")},
      {"shift+F5", "\x1b[15;2~", k("Shift+F5")},
      {"ctrl+F10", "\x1b[21;5~", k("Ctrl+F10")},
      {"alt+F10", "\x1b[21;3~", k("Alt+F10")},
      {"shift+F12", "\x1b[24;2~", k("Shift+F12")},
      {"Up", "\x1b[A", k("Up")},
      {"Down", "\x1b[B", k("Down")},
      {"Left", "\x1b[D", k("Left")},
      {"Right", "\x1b[C", k("Right")},
      {"ctrl+Left", "\x1b[1;5D", k("Ctrl+Left")},
      {"alt+Up", "\x1b[1;3A", k("Alt+Up")},
      {"Home", "\x1b[H", k("Home")},
      {"End", "\x1b[F", k("End")},
      {"Prior", "\x1b[5~", k("Page Up")},
      {"Next", "\x1b[6~", k("Page Down")},
      {"Insert", "\x1b[2~", k("Insert")},
      {"Delete", "\x1b[3~", k("Delete")},
      {"ctrl+Delete", "\x1b[3;5~", k("Ctrl+Delete")},
      {"Escape", "\x1b[27u", kEsc},
      {"Escape, Num Lock on", "\x1b[27;129u", kEsc},
      {"KP_0", "0", ch('0')},
      {"KP_Enter", "\x1b[57414u", k("Enter")},
      {"KP_Add", "+", ch('+')},
      {"Return", "\x1b[13;129u", k("Enter")},
      {"alt+Return", "\x1b[13;131u", k("Alt+Enter")},
      {"Tab", "\x1b[9;129u", k("Tab")},
      {"shift+Tab", "\x1b[9;130u", k("Shift+Tab")},
      {"BackSpace", "\x1b[127;129u", k("Backspace")},
      {"alt+BackSpace", "\x1b[127;131u", k("Alt+Backspace")},
      {"alt+a", "\x1b[97;131u", k("Alt+A")},
      {"alt+1", "\x1b[49;131u", k("Alt+1")},
      {"alt+q", "\x1b[113;131u", k("Alt+Q")},
      {"Cyrillic_zhe", "ж", ch(0xA6)},
      {"alt+Cyrillic_ef", "\x1b[1092;131u", k("Alt+A")},
  };
  for (const Surveyed& c : cases) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed("\x1b[?1u", t0, keys);  // the terminal's answer for the protocol
    decoder.feed(c.bytes + "x", t0, keys);
    EXPECT_EQ(keys, (Keys{c.expected, ch('x')})) << c.pressed;
    EXPECT_FALSE(decoder.deadline().has_value()) << c.pressed;
  }
  using Kind = TerminalReport::Kind;
  struct SurveyedSignal {
    const char* pressed;
    std::string bytes;
    int signal;
  };
  for (const SurveyedSignal& c : {SurveyedSignal{"ctrl+c", "\x1b[99;133u", SIGINT},
                                  {"ctrl+z", "\x1b[122;133u", SIGTSTP},
                                  {"ctrl+backslash", "\x1b[92;133u", SIGQUIT}}) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed(c.bytes, t0, keys);
    EXPECT_TRUE(keys.empty()) << c.pressed;
    EXPECT_EQ(decoder.takeReports(), (std::vector<TerminalReport>{{Kind::Signal, c.signal}}))
        << c.pressed;
  }
}

// kitty up to 0.26 sends F3 as ESC [ R, which outside the protocol can only
// be a cursor position report: F3 once the terminal has answered the
// protocol's question, and with a modifier (ESC [ 1 ; m R) at any time.
TEST(KeyDecoder, KittyProtocolMakesABareCursorReportF3) {
  KeyDecoder decoder;
  Keys keys;
  decoder.feed("\x1b[R\x1b[1;2R1", t0, keys);
  EXPECT_EQ(keys, (Keys{k("Shift+F3"), ch('1')}));
  EXPECT_FALSE(decoder.kittyProtocol());
  decoder.feed("\x1b[?0u", t0, keys);
  EXPECT_TRUE(decoder.kittyProtocol());
  keys.clear();
  decoder.feed("\x1b[R\x1b[1;5R\x1b[12;40R2", t0, keys);
  EXPECT_EQ(keys, (Keys{k("F3"), k("Ctrl+F3"), ch('2')}));
}

// The terminal's answers to the program's queries, and the signal keys of
// the protocol, are reports: they never act as keys, wherever they come.
TEST(KeyDecoder, AnswersAndSignalKeysAreReportsNotKeys) {
  using Kind = TerminalReport::Kind;
  struct ReportCase {
    std::string bytes;
    TerminalReport report;
  };
  const ReportCase cases[] = {
      {"\x1b[?0u", {Kind::KittyFlags, 0}},
      {"\x1b[?1u", {Kind::KittyFlags, 1}},
      {"\x1b[?62;22c", {Kind::DeviceAttributes}},
      {"\x1b[?65;1;9c", {Kind::DeviceAttributes}},
      {"\x1b[?2026;2$y", {Kind::Mode, 2026, 2}},
      {"\x1b[?2026;0$y", {Kind::Mode, 2026, 0}},
      {"\x1b[99;5u", {Kind::Signal, SIGINT}},
      {"\x1b[122;5u", {Kind::Signal, SIGTSTP}},
      {"\x1b[92;5u", {Kind::Signal, SIGQUIT}},
      {"\x1b[99;69u", {Kind::Signal, SIGINT}},  // with Caps Lock
      {"\x1bP1+r524742=382F382F38\x1b\\", {Kind::DirectColour, 1}},
      {"\x1bP1+r5463\x1b\\", {Kind::DirectColour, 1}},
      {"\x1b[0n", {Kind::Status, 0}},
      {"\x1bP>|XTerm(379)\x1b\\", {Kind::Version, 0, 0, "XTerm(379)"}},
      {"\x1bP>|kitty(0.26.5)\x1b\\", {Kind::Version, 0, 0, "kitty(0.26.5)"}},
      {"\x1bP>|tmux 3.3a\x1b\\", {Kind::Version, 0, 0, "tmux 3.3a"}},
      {"\x1b[3n", {Kind::Status, 3}},
  };
  for (const ReportCase& c : cases) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed("1" + c.bytes + "2", t0, keys);
    EXPECT_EQ(keys, (Keys{ch('1'), ch('2')})) << printable(c.bytes);
    EXPECT_EQ(decoder.takeReports(), std::vector<TerminalReport>{c.report}) << printable(c.bytes);
    EXPECT_TRUE(decoder.takeReports().empty());
    // An Esc pressed just as the terminal answers stays an Esc.
    KeyDecoder withEsc;
    Keys escKeys;
    withEsc.feed("\x1b" + c.bytes + "2", t0, escKeys);
    EXPECT_EQ(escKeys, (Keys{k("Esc"), ch('2')})) << "Esc, " << printable(c.bytes);
    EXPECT_EQ(withEsc.takeReports(), std::vector<TerminalReport>{c.report}) << printable(c.bytes);
  }
  // A capability the terminal lacks, or another one, is taken out silently.
  for (const std::string answer : {"\x1bP0+r524742\x1b\\", "\x1bP1+r636F6C6F7273=323536\x1b\\"}) {
    KeyDecoder lacking;
    Keys none;
    lacking.feed("1" + answer + "2", t0, none);
    EXPECT_EQ(none, (Keys{ch('1'), ch('2')})) << printable(answer);
    EXPECT_TRUE(lacking.takeReports().empty()) << printable(answer);
  }
  // Cut between reads like any sequence.
  KeyDecoder decoder;
  Keys keys;
  decoder.feed("\x1b[?1", t0, keys);
  decoder.feed("u\x1b[?6", t0, keys);
  decoder.feed("2c", t0, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(decoder.takeReports().size(), 2u);
}

TEST(KeyDecoder, KeyCutIntoASequenceEndsIt) {
  // A control byte or Esc cannot belong to the sequence: what came before is
  // one unknown key and the byte is a key of its own.
  EXPECT_EQ(decode(Flavor::Xterm, {"\x1b[1;\r"}), (Keys{kUnknown, k("Enter")}));
  EXPECT_EQ(decode(Flavor::Xterm, {"\x1b[1\x1b[A"}), (Keys{kUnknown, k("Up")}));
  EXPECT_EQ(decode(Flavor::Xterm, {"\x1bO\x1bOP"}), (Keys{kEsc, ch('O'), k("F1")}));
  // A string cut by another Esc has ended: it is dropped like a whole one.
  EXPECT_EQ(decode(Flavor::Xterm, {"\033]0;t\033a"}), (Keys{kEsc, ch('a')}));
}

TEST(KeyDecoder, BracketedPasteContentIsTyped) {
  EXPECT_EQ(decode(Flavor::Xterm, {"\x1b[200~1.5\r\n-2\x1b[201~"}),
            (Keys{ch('1'), ch('.'), ch('5'), k("Enter"), ch('-'), ch('2')}));
}

TEST(KeyDecoder, CrLfIsOneEnter) {
  struct LineCase {
    std::vector<std::string> chunks;
    Keys expected;
  };
  const LineCase cases[] = {
      {{"\r\n"}, {k("Enter")}},
      {{"\r", "\n"}, {k("Enter")}},
      {{"\n\r"}, {k("Enter"), k("Enter")}},
      {{"\r\r\n"}, {k("Enter"), k("Enter")}},
      {{"\n\n"}, {k("Enter"), k("Enter")}},
      {{"\ra\n"}, {k("Enter"), ch('a'), k("Enter")}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(decode(Flavor::Xterm, c.chunks), c.expected);

  // Ctrl+J pressed well after Enter is an Enter of its own.
  KeyDecoder decoder;
  Keys keys;
  decoder.feed("\r", t0, keys);
  decoder.feed("\n", t0 + 1s, keys);
  EXPECT_EQ(keys, (Keys{k("Enter"), k("Enter")}));
}

TEST(KeyDecoder, MalformedUtf8IsAtMostOneKey) {
  struct Utf8Case {
    std::string bytes;
    Keys expected;
  };
  const Utf8Case cases[] = {
      {"\x80", {}},  // stray continuation bytes
      {"\x80\xbf\x80\xbf", {}},
      {"\303a", {ch('a')}},  // truncated
      {"\342\225x", {ch('x')}},
      {"\xd0\x1b[A", {k("Up")}},
      {"\xd0", {}},
      {"\xc0\xaf", {}},  // overlong '/'
      {"\xe0\x80\xaf", {}},
      {"\xf0\x80\x80\xaf", {}},
      {"\xed\xa0\x80", {}},                                        // a surrogate
      {"\xf4\x90\x80\x80", {}},                                    // beyond U+10FFFF
      {"\xff\xfe\xf8", {}},                                        // never a lead byte
      {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80", {kUnknown, kUnknown}},  // two emoji, two keys
      {"\xd0\xb6\xb6", {ch(0xA6)}},                                // ж and a stray byte
      {"\x1b\x80", {kEsc}},
      {"\033\303a", {kEsc, ch('a')}},
  };
  for (const Utf8Case& c : cases) {
    const Keys keys = decode(Flavor::Xterm, {c.bytes});
    EXPECT_EQ(keys, c.expected) << printable(c.bytes);
  }
}

TEST(KeyDecoder, AnEightBitTerminalTypesOneKeyPerByte) {
  // A few bytes of KOI8-R; the others stand for nothing.
  SingleByteTable koi8{};
  koi8[0xC1 - 0x80] = U'а';
  koi8[0xD6 - 0x80] = U'ж';
  koi8[0xC6 - 0x80] = U'ф';
  koi8[0xB3 - 0x80] = U'Ё';
  koi8[0x80 - 0x80] = U'─';
  koi8[0xBF - 0x80] = U'©';
  struct Case {
    std::string bytes;
    Keys expected;
  };
  const Case cases[] = {
      {"\xC1", {ch(0xA0)}},
      {"\xD6\xC1"
       "5",
       {ch(0xA6), ch(0xA0), ch('5')}},
      {"\xB3", {ch(0xF0)}},
      {"\x80", {ch(0xC4)}},                // a frame piece, as in UTF-8
      {"\xBF", {kUnknown}},                // a character code page 866 lacks
      {"\xFE", {kUnknown}},                // a byte that stands for nothing is still one key
      {"\xD0\xB6", {kUnknown, kUnknown}},  // two bytes here, not one UTF-8 letter
      {"\x1b\xC6", {kEsc, ch(0xE4)}},      // Esc, then the letter
      {"\x1b\xFE", {kEsc, kUnknown}},
      {"\x1b[A\xC1", {k("Up"), ch(0xA0)}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.setSingleByteInput(koi8);
    Keys keys;
    decoder.feed(c.bytes, t0, keys);
    decoder.expire(t0 + 1s, keys);
    EXPECT_EQ(keys, c.expected) << printable(c.bytes);
  }
}

TEST(KeyDecoder, RunawaySequencesAreDroppedWhole) {
  const std::string longOsc = "\x1b]52;c;" + std::string(100000, 'A') + "\x07";
  EXPECT_EQ(decode(Flavor::Xterm, {longOsc + "x"}), (Keys{ch('x')}));
  const std::string longCsi = "\x1b[" + std::string(10000, '1') + "~";
  EXPECT_EQ(decode(Flavor::Xterm, {longCsi + "x"}), (Keys{ch('x')}));
  const std::string manyFields = "\x1b[" + std::string(10000, ';') + "A";
  EXPECT_EQ(decode(Flavor::Xterm, {manyFields + "x"}), (Keys{ch('x')}));
}

TEST(KeyDecoder, LargePasteDecodesWhole) {
  std::string paste;
  Keys expected;
  for (int i = 0; i < 5000; ++i) {
    paste += "ж";
    paste += static_cast<char>('0' + i % 10);
    expected.push_back(ch(0xA6));
    expected.push_back(ch(static_cast<unsigned char>('0' + i % 10)));
  }
  EXPECT_EQ(decode(Flavor::Xterm, {paste}), expected);
}

bool wellFormed(const Key& key) {
  if (key.text.size() == 1) return key.text[0] != '\0' && key.function == 0;
  if (key.text.size() != 2 || key.text[0] != '\0') return false;
  const int code = static_cast<unsigned char>(key.text[1]);
  if (key.function == 0) return true;
  if (key.function < 1 || key.function > 12) return false;
  const int n = key.function;
  if (n <= 10)
    return code == 59 + n - 1 || code == 84 + n - 1 || code == 94 + n - 1 || code == 104 + n - 1;
  return code == 133 + n - 11 || code == 135 + n - 11 || code == 137 + n - 11 ||
         code == 139 + n - 11;
}

TEST(KeyDecoder, RandomBytesGiveWellFormedKeys) {
  // Bytes drawn mostly from those that start and fill sequences, cut into
  // reads anywhere and spread over time.
  const std::string alphabet =
      "\x1b\x1b\x1b[[[OOO]P~;;0125789ABDHMPRSpz^$@<?\x07\\\r\n\x7f\xd0\xb6\xe2\x95\xf0\x80\xff a";
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    const auto flavor = static_cast<Flavor>(round % 3);
    KeyDecoder decoder(flavor);
    decoder.setModifierProbe([&] { return static_cast<int>(random() % 16); });
    std::string bytes;
    const std::size_t length = random() % 64;
    for (std::size_t i = 0; i < length; ++i) {
      bytes += (random() % 4 == 0) ? static_cast<char>(random() % 256)
                                   : alphabet[random() % alphabet.size()];
    }
    Keys keys;
    auto now = t0;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t take = std::min<std::size_t>(1 + random() % 8, bytes.size() - at);
      decoder.feed(std::string_view(bytes).substr(at, take), now, keys);
      at += take;
      now += std::chrono::milliseconds(random() % 40);
      if (auto d = decoder.deadline(); d && *d <= now) decoder.expire(now, keys);
    }
    decoder.expire(now + 1s, keys);
    EXPECT_FALSE(decoder.deadline().has_value()) << printable(bytes);
    EXPECT_LE(keys.size(), bytes.size()) << printable(bytes);
    for (const Key& key : keys) {
      EXPECT_TRUE(wellFormed(key)) << printable(bytes);
    }
  }
}

}  // namespace
}  // namespace magcircuit
