// SPDX-License-Identifier: MIT
#pragma once
// What the program knows of the terminal it runs on, read once at start:
// TERM and what it implies, COLORTERM, the locale's character set, whether
// the session comes over ssh, and the markers terminal emulators leave in
// the environment of the programs they start. Every part of a backend asks
// the profile, none reads the environment itself.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/palette.h"
#include "terminal/repeat_scope.h"

namespace magcircuit {

// Terminal families whose function-key sequences differ.
enum class TerminalFlavor { Xterm, Rxvt, LinuxConsole };
// The family a TERM names.
TerminalFlavor flavorFromTerm(std::string_view term);
// The number in a version marker or answer ("XTerm(390)" -> 390, "7200" ->
// 7200), or -1 when it holds none.
int versionNumber(std::string_view text);

// Picks the colour mode from TERM and COLORTERM alone (either may be empty).
ColorMode colorModeFor(std::string_view term, std::string_view colorterm);

struct TerminalProfile {
  std::string term;       // TERM
  std::string colorterm;  // COLORTERM: "truecolor" or "24bit" where 24-bit colour works
  std::string codeset;    // the character set of the LC_CTYPE locale
  // The locale is C or POSIX (LANG unset, as often over ssh and in
  // containers): it names no character set of the user's.
  bool plainLocale = false;
  // The Linux console's keyboard is in Unicode mode (its UTF-8 mode); true
  // where that cannot be asked.
  bool consoleInUtf8 = true;
  bool overSsh = false;  // SSH_CONNECTION: the machine's sound card is not the user's
  // The database's colours and max_colors (0 when unknown) and whether it
  // says the terminal takes 24-bit colours (RGB or Tc).
  int terminfoColours = 0;
  bool terminfoDirectColour = false;
  // The database says erased cells take the current background (bce) and
  // the last character can be repeated (rep): runs then cost a few bytes.
  bool backColourErase = false;
  bool repeatCharacter = false;
  // The terminal type can place the cursor anywhere (TERM=dumb cannot).
  bool cursorAddressing = true;
  // The terminal is the program's controlling terminal, so Ctrl+C and the
  // other signal keys reach the program (not so after setsid).
  bool controllingTerminal = true;

  // Set by the terminal emulators themselves, so they tell the terminal
  // even where TERM is generic or wrong.
  std::string xtermVersion;    // XTERM_VERSION: xterm
  std::string vteVersion;      // VTE_VERSION: GNOME Terminal and the other VTE terminals
  std::string konsoleVersion;  // KONSOLE_VERSION: konsole
  std::string mlterm;          // MLTERM: mlterm
  std::string wtSession;       // WT_SESSION: Windows Terminal (under WSL)
  std::string termProgram;     // TERM_PROGRAM: iTerm.app, Apple_Terminal, WezTerm, vscode, tmux
  std::string kittyWindowId;   // KITTY_WINDOW_ID: kitty
  // Set by the multiplexers for the programs in their windows, whatever
  // TERM the user has set there.
  std::string tmux;  // TMUX: tmux
  std::string sty;   // STY: GNU screen

  bool linuxConsole() const;
  // An emulator of today said who it is: it shows UTF-8 whatever TERM says.
  bool emulatorMarked() const;
  // The terminal is known to show no UTF-8: the Linux console out of its
  // UTF-8 mode, or a DEC VT terminal type (vt100, vt220, ...) that no
  // emulator's marker contradicts.
  bool knownWithoutUtf8() const;
  // The character set the screen and the text after it are written in:
  // the locale's, except that C and POSIX are taken as UTF-8 where the
  // terminal is not known to lack it.
  std::string outputCodeset() const;
  // Whether to ask for mouse reports: every terminal but the Linux console,
  // whose mouse belongs to its own selection service, and GNU screen, which
  // with mouse reports on holds a lone Esc until the next key and sends the
  // two as one (Esc then 5 arrives as Alt+5).
  bool mouseReporting() const { return !linuxConsole() && !insideScreen(); }
  TerminalFlavor keyFlavor() const { return flavorFromTerm(term); }
  // The program runs inside tmux (TMUX set, or a TERM of its own), or inside
  // GNU screen (STY set, or a TERM of the screen family outside tmux, whose
  // default TERM that is too).
  bool insideTmux() const;
  bool insideScreen() const;
  // Inside either: a multiplexer stands between the program and the
  // terminal that shows it.
  bool multiplexer() const { return insideTmux() || insideScreen(); }
  // The deepest colours COLORTERM, the database, the emulators' markers or
  // TERM vouch for (colour_depth.cpp).
  ColorMode colorMode() const;
  // What the terminal's answer to XTVERSION (ESC [ > q) vouches for, where
  // the environment could not say (over ssh XTERM_VERSION is not passed);
  // nullopt when it vouches for nothing.
  std::optional<ColorMode> colorModeNamed(std::string_view versionAnswer) const;
  // Which characters REP may follow, from what the profile knows and from
  // that answer, empty until it comes (repeat_scope.cpp).
  RepeatScope repeatScope(std::string_view versionAnswer = {}) const;
};

// An environment variable's value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;
// The profile from a given environment and character set (each backend
// has a reader that gives it its own process's).
TerminalProfile profileFrom(const EnvironmentLookup& lookup, std::string codeset);

}  // namespace magcircuit
