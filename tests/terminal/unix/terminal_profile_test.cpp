// SPDX-License-Identifier: MIT
#include "terminal/unix/terminal_profile.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace magcircuit {
namespace {

TerminalProfile profileOf(const std::map<std::string, std::string>& env,
                          std::string codeset = "UTF-8") {
  return profileFrom(
      [&env](const char* name) -> const char* {
        const auto found = env.find(name);
        return found != env.end() ? found->second.c_str() : nullptr;
      },
      std::move(codeset));
}

TEST(TerminalProfile, TakesEachVariableFromTheEnvironment) {
  const TerminalProfile p = profileOf({{"TERM", "xterm-256color"},
                                       {"COLORTERM", "truecolor"},
                                       {"SSH_CONNECTION", "10.0.0.1 5022 10.0.0.2 22"},
                                       {"XTERM_VERSION", "XTerm(379)"},
                                       {"VTE_VERSION", "7200"},
                                       {"KONSOLE_VERSION", "230401"},
                                       {"MLTERM", "3.9.3"},
                                       {"WT_SESSION", "0e9f"},
                                       {"TERM_PROGRAM", "WezTerm"},
                                       {"KITTY_WINDOW_ID", "3"},
                                       {"TMUX", "/tmp/tmux-1000/default,4242,0"},
                                       {"STY", "4243.pts-1.host"}},
                                      "KOI8-R");
  EXPECT_EQ(p.term, "xterm-256color");
  EXPECT_EQ(p.colorterm, "truecolor");
  EXPECT_EQ(p.codeset, "KOI8-R");
  EXPECT_TRUE(p.overSsh);
  EXPECT_EQ(p.xtermVersion, "XTerm(379)");
  EXPECT_EQ(p.vteVersion, "7200");
  EXPECT_EQ(p.konsoleVersion, "230401");
  EXPECT_EQ(p.mlterm, "3.9.3");
  EXPECT_EQ(p.wtSession, "0e9f");
  EXPECT_EQ(p.termProgram, "WezTerm");
  EXPECT_EQ(p.kittyWindowId, "3");
  EXPECT_EQ(p.tmux, "/tmp/tmux-1000/default,4242,0");
  EXPECT_EQ(p.sty, "4243.pts-1.host");
}

// GNU screen with mouse reports on holds a lone Esc until the next key:
// inside it the program asks for none. tmux's default TERM is of the screen
// family too, but tmux sets TMUX.
TEST(TerminalProfile, NoMouseReportsInsideGnuScreenNorOnTheLinuxConsole) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    bool tmux, screen, mouse;
  };
  const Case cases[] = {
      {"xterm", {{"TERM", "xterm-256color"}}, false, false, true},
      {"screen", {{"TERM", "screen"}, {"STY", "1.pts-0.h"}}, false, true, false},
      {"screen, TERM set by the user",
       {{"TERM", "xterm-256color"}, {"STY", "1.pts-0.h"}},
       false,
       true,
       false},
      {"screen's TERM alone", {{"TERM", "screen.xterm-256color"}}, false, true, false},
      {"tmux, its default TERM", {{"TERM", "screen"}, {"TMUX", "/tmp/t,1,0"}}, true, false, true},
      {"tmux, TERM set by the user",
       {{"TERM", "xterm-256color"}, {"TMUX", "/tmp/t,1,0"}},
       true,
       false,
       true},
      {"tmux's TERM alone", {{"TERM", "tmux-256color"}}, true, false, true},
      {"tmux inside screen",
       {{"TERM", "screen"}, {"TMUX", "/tmp/t,1,0"}, {"STY", "1.pts-0.h"}},
       true,
       true,
       false},
      {"the Linux console", {{"TERM", "linux"}}, false, false, false},
  };
  for (const Case& c : cases) {
    const TerminalProfile p = profileOf(c.env);
    EXPECT_EQ(p.insideTmux(), c.tmux) << c.name;
    EXPECT_EQ(p.insideScreen(), c.screen) << c.name;
    EXPECT_EQ(p.multiplexer(), c.tmux || c.screen) << c.name;
    EXPECT_EQ(p.mouseReporting(), c.mouse) << c.name;
  }
}

TEST(TerminalProfile, AnEmptyEnvironmentIsALocalXtermInSixteenColours) {
  const TerminalProfile p = profileOf({});
  EXPECT_EQ(p.term, "");
  EXPECT_FALSE(p.overSsh);
  EXPECT_FALSE(p.linuxConsole());
  EXPECT_EQ(p.keyFlavor(), TerminalFlavor::Xterm);
  EXPECT_EQ(p.colorMode(), ColorMode::Ansi16);
}

TEST(TerminalProfile, TermImpliesTheKeysAndColoursOfItsFamily) {
  struct Case {
    const char* term;
    const char* colorterm;
    bool linuxConsole;
    TerminalFlavor keys;
    ColorMode colours;
  };
  const Case cases[] = {
      {"linux", "truecolor", true, TerminalFlavor::LinuxConsole, ColorMode::Ansi16Bold},
      {"linux-16color", "", true, TerminalFlavor::LinuxConsole, ColorMode::Ansi16Bold},
      {"rxvt-unicode-256color", "", false, TerminalFlavor::Rxvt, ColorMode::Xterm256},
      {"xterm-kitty", "truecolor", false, TerminalFlavor::Xterm, ColorMode::TrueColor},
      {"vt220", "", false, TerminalFlavor::Xterm, ColorMode::Ansi16Bold},
  };
  for (const Case& c : cases) {
    const TerminalProfile p = profileOf({{"TERM", c.term}, {"COLORTERM", c.colorterm}});
    EXPECT_EQ(p.linuxConsole(), c.linuxConsole) << c.term;
    EXPECT_EQ(p.keyFlavor(), c.keys) << c.term;
    EXPECT_EQ(p.colorMode(), c.colours) << c.term;
  }
}

TEST(TerminalProfile, PlainLocalesAreTakenAsUtf8WhereTheTerminalIsNotKnownToLackIt) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string codeset;
    bool plainLocale;
    bool consoleInUtf8;
    std::string written;
  };
  const Case cases[] = {
      {"C on xterm", {{"TERM", "xterm-256color"}}, "ANSI_X3.4-1968", true, true, "UTF-8"},
      {"C with TERM unset", {}, "ANSI_X3.4-1968", true, true, "UTF-8"},
      {"C on vt220", {{"TERM", "vt220"}}, "ANSI_X3.4-1968", true, true, "ANSI_X3.4-1968"},
      {"C on vt100", {{"TERM", "vt100"}}, "ANSI_X3.4-1968", true, true, "ANSI_X3.4-1968"},
      {"C on vt100 in VTE",
       {{"TERM", "vt100"}, {"VTE_VERSION", "7200"}},
       "ANSI_X3.4-1968",
       true,
       true,
       "UTF-8"},
      {"C on the console in UTF-8", {{"TERM", "linux"}}, "ANSI_X3.4-1968", true, true, "UTF-8"},
      {"C on the console out of UTF-8",
       {{"TERM", "linux"}},
       "ANSI_X3.4-1968",
       true,
       false,
       "ANSI_X3.4-1968"},
      {"a real KOI8-R locale", {{"TERM", "xterm"}}, "KOI8-R", false, true, "KOI8-R"},
      {"a real ASCII locale", {{"TERM", "xterm"}}, "ANSI_X3.4-1968", false, true, "ANSI_X3.4-1968"},
      {"UTF-8 on vt220", {{"TERM", "vt220"}}, "UTF-8", false, true, "UTF-8"},
  };
  for (const Case& c : cases) {
    TerminalProfile p = profileOf(c.env, c.codeset);
    p.plainLocale = c.plainLocale;
    p.consoleInUtf8 = c.consoleInUtf8;
    EXPECT_EQ(p.outputCodeset(), c.written) << c.name;
  }
}

struct DepthCase {
  const char* name;
  std::map<std::string, std::string> env;
  int terminfoColours;
  bool terminfoDirect;
  ColorMode mode;
};

// The deepest colours anything vouches for: COLORTERM, the terminal
// database, the emulators' own markers; inside tmux and screen only what the
// multiplexer itself says, and screen at most 256 colours.
TEST(TerminalProfile, TheColourDepthIsTheDeepestAnythingVouchesFor) {
  using M = ColorMode;
  const DepthCase cases[] = {
      {"xterm, nothing more", {{"TERM", "xterm"}}, 8, false, M::Ansi16},
      {"xterm of today",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       8,
       false,
       M::TrueColor},
      {"an old xterm", {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(297)"}}, 8, false, M::Xterm256},
      {"GNOME Terminal",
       {{"TERM", "xterm-256color"}, {"VTE_VERSION", "7200"}},
       256,
       false,
       M::TrueColor},
      {"an old VTE", {{"TERM", "xterm"}, {"VTE_VERSION", "3405"}}, 8, false, M::Xterm256},
      {"konsole",
       {{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "230401"}},
       256,
       false,
       M::TrueColor},
      {"mlterm", {{"TERM", "mlterm"}, {"MLTERM", "3.9.3"}}, 8, false, M::TrueColor},
      {"Windows Terminal",
       {{"TERM", "xterm-256color"}, {"WT_SESSION", "0e9f"}},
       256,
       false,
       M::TrueColor},
      {"kitty", {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}}, 256, true, M::TrueColor},
      {"WezTerm",
       {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}},
       256,
       false,
       M::TrueColor},
      {"macOS Terminal",
       {{"TERM", "xterm"}, {"TERM_PROGRAM", "Apple_Terminal"}},
       8,
       false,
       M::Xterm256},
      {"COLORTERM alone", {{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, 8, false, M::TrueColor},
      {"the database's RGB", {{"TERM", "xterm-direct"}}, 1 << 24, true, M::TrueColor},
      {"the database's 256", {{"TERM", "putty"}}, 256, false, M::Xterm256},
      {"tmux in xterm",
       {{"TERM", "tmux-256color"}, {"XTERM_VERSION", "XTerm(379)"}, {"COLORTERM", "truecolor"}},
       256,
       false,
       M::Xterm256},
      {"tmux with RGB",
       {{"TERM", "tmux-direct"}, {"TERM_PROGRAM", "tmux"}},
       1 << 24,
       true,
       M::TrueColor},
      {"screen in konsole",
       {{"TERM", "screen"}, {"KONSOLE_VERSION", "230401"}},
       8,
       false,
       M::Ansi16},
      {"screen said direct", {{"TERM", "screen-256color"}}, 1 << 24, true, M::Xterm256},
      {"tmux with xterm's TERM in VTE",
       {{"TERM", "xterm-256color"}, {"TMUX", "/tmp/t,1,0"}, {"VTE_VERSION", "7200"}},
       256,
       false,
       M::Xterm256},
      {"screen with xterm's TERM",
       {{"TERM", "xterm-256color"}, {"STY", "1.pts-0.h"}, {"COLORTERM", "truecolor"}},
       256,
       false,
       M::Xterm256},
      {"the console", {{"TERM", "linux"}, {"COLORTERM", "truecolor"}}, 8, false, M::Ansi16Bold},
      {"a VT220", {{"TERM", "vt220"}}, 0, false, M::Ansi16Bold},
      {"a VT220 in VTE", {{"TERM", "vt220"}, {"VTE_VERSION", "7200"}}, 0, false, M::TrueColor},
  };
  for (const DepthCase& c : cases) {
    TerminalProfile p = profileOf(c.env);
    p.terminfoColours = c.terminfoColours;
    p.terminfoDirectColour = c.terminfoDirect;
    EXPECT_EQ(p.colorMode(), c.mode) << c.name;
  }
}

TEST(Palette, TheColourModeComesFromTermAndColorterm) {
  struct Case {
    const char* term;
    const char* colorterm;
    ColorMode mode;
  };
  const Case cases[] = {
      {"xterm-256color", "truecolor", ColorMode::TrueColor},
      {"xterm", "24bit", ColorMode::TrueColor},
      {"xterm-256color", "", ColorMode::Xterm256},
      {"screen-256color", "", ColorMode::Xterm256},
      {"xterm", "", ColorMode::Ansi16},
      {"linux", "truecolor", ColorMode::Ansi16Bold},  // the console's own colours
      {"vt100", "", ColorMode::Ansi16Bold},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colorModeFor(c.term, c.colorterm), c.mode) << c.term << " " << c.colorterm;
  }
}

// REP only after ASCII where the database lists rep, after any character
// only where the terminal named itself as one that repeats any, never
// beyond ASCII inside tmux or screen (tmux 3.3a repeats "A" but not "═").
TEST(TerminalProfile, RepeatsBeyondAsciiOnlyWhereTheTerminalNamedItselfAsOneThatRepeatsThem) {
  using S = RepeatScope;
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* versionAnswer;
    bool rep;
    RepeatScope scope;
  };
  const Case cases[] = {
      {"no rep in the database",
       {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}},
       "",
       false,
       S::None},
      {"a TERM of xterm's alone", {{"TERM", "xterm-256color"}}, "", true, S::Ascii},
      {"xterm of patch 379",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       "",
       true,
       S::Any},
      {"xterm over ssh, named in its answer", {{"TERM", "xterm"}}, "XTerm(379)", true, S::Any},
      {"xterm of patch 357, the first that repeats any character",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(357)"}},
       "",
       true,
       S::Any},
      {"xterm before patch 357 repeats Latin-1 only",
       {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(356)"}},
       "XTerm(356)",
       true,
       S::Ascii},
      {"konsole 22.12.3",
       {{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "221203"}},
       "",
       true,
       S::Any},
      {"an older konsole, not checked",
       {{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "210803"}},
       "",
       true,
       S::Ascii},
      {"tmux inside xterm",
       {{"TERM", "tmux-256color"}, {"XTERM_VERSION", "XTerm(379)"}},
       "",
       true,
       S::Ascii},
      {"kitty's marker", {{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}}, "", true, S::Any},
      {"kitty over ssh, by its TERM", {{"TERM", "xterm-kitty"}}, "", true, S::Any},
      {"kitty named in its answer", {{"TERM", "xterm-256color"}}, "kitty(0.26.5)", true, S::Any},
      {"foot", {{"TERM", "foot"}}, "", true, S::Any},
      {"foot named", {{"TERM", "xterm-256color"}}, "foot(1.13.1)", true, S::Any},
      {"WezTerm", {{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, "", true, S::Any},
      {"WezTerm named", {{"TERM", "xterm-256color"}}, "WezTerm 20230712-072601", true, S::Any},
      {"alacritty", {{"TERM", "alacritty"}}, "", true, S::Any},
      {"VTE of 0.70", {{"TERM", "xterm-256color"}, {"VTE_VERSION", "7006"}}, "", true, S::Any},
      {"VTE before 0.52",
       {{"TERM", "xterm-256color"}, {"VTE_VERSION", "5003"}},
       "",
       true,
       S::Ascii},
      {"tmux named in its answer",
       {{"TERM", "xterm-256color"}, {"TMUX", "/tmp/t,1,0"}},
       "tmux 3.3a",
       true,
       S::Ascii},
      {"tmux in kitty", {{"TERM", "tmux-256color"}, {"KITTY_WINDOW_ID", "1"}}, "", true, S::Ascii},
      {"screen in kitty",
       {{"TERM", "xterm-kitty"}, {"STY", "1.pts-0.h"}},
       "kitty(0.26.5)",
       true,
       S::Ascii},
      {"an unknown name", {{"TERM", "xterm-256color"}}, "Something 1.0", true, S::Ascii},
  };
  for (const Case& c : cases) {
    TerminalProfile p = profileOf(c.env);
    p.repeatCharacter = c.rep;
    EXPECT_EQ(p.repeatScope(c.versionAnswer), c.scope) << c.name;
  }
}

// An xterm reached over ssh has no XTERM_VERSION and does not answer the
// capability query for RGB; its answer to XTVERSION names it, and xterm
// shows direct colour since patch 331 (it answers XTVERSION from 354 on).
TEST(TerminalProfile, TheTerminalsOwnNameVouchesForItsColours) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* versionAnswer;
    std::optional<ColorMode> mode;
  };
  const Case cases[] = {
      {"xterm over ssh",
       {{"TERM", "xterm"}, {"SSH_CONNECTION", "a 1 b 22"}},
       "XTerm(379)",
       ColorMode::TrueColor},
      {"kitty", {{"TERM", "xterm-256color"}}, "kitty(0.26.5)", ColorMode::TrueColor},
      {"VTE", {{"TERM", "xterm-256color"}}, "VTE(7600)", ColorMode::TrueColor},
      {"no answer", {{"TERM", "xterm"}}, "", std::nullopt},
      {"an unknown name", {{"TERM", "xterm"}}, "Something 1.0", std::nullopt},
      {"tmux answers for itself",
       {{"TERM", "screen"}, {"TMUX", "/tmp/t,1,0"}},
       "tmux 3.3a",
       std::nullopt},
      {"xterm behind screen",
       {{"TERM", "screen"}, {"STY", "1.pts-0.h"}},
       "XTerm(379)",
       std::nullopt},
      {"the Linux console", {{"TERM", "linux"}}, "XTerm(379)", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(profileOf(c.env).colorModeNamed(c.versionAnswer), c.mode) << c.name;
  }
}

}  // namespace
}  // namespace magcircuit
