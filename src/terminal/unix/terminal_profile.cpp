// SPDX-License-Identifier: MIT
#include "terminal/unix/terminal_profile.h"

#include <cctype>
#include <charconv>

#include "terminal/unix/linux_console.h"

namespace magcircuit {

// Turns environment variables and a codeset name into a TerminalProfile, and answers questions
// about it from its stored fields alone. The answers build on each other: outputCodeset() asks
// knownWithoutUtf8(), which asks linuxConsole() and emulatorMarked(). profileFrom() leaves fields
// such as plainLocale and consoleInUtf8 at their defaults, so code that sets them must do so
// before it asks.
TerminalFlavor flavorFromTerm(std::string_view term) {
  if (term.starts_with("rxvt") || term.starts_with("urxvt")) return TerminalFlavor::Rxvt;
  if (linux_console::isTerm(term)) return TerminalFlavor::LinuxConsole;
  return TerminalFlavor::Xterm;
}

int versionNumber(std::string_view text) {
  const std::size_t first = text.find_first_of("0123456789");
  int value = -1;
  // from_chars leaves `value` alone on overflow, so a number too big for int gives -1, like text
  // without digits. Reading stops at the first non-digit: "3.5" gives 3.
  if (first != std::string_view::npos) {
    std::from_chars(text.data() + first, text.data() + text.size(), value);
  }
  return value;
}

bool TerminalProfile::linuxConsole() const {
  return linux_console::isTerm(term);
}

bool TerminalProfile::insideTmux() const {
  return !tmux.empty() || term.starts_with("tmux");
}

bool TerminalProfile::insideScreen() const {
  // TERM=screen with TMUX set is tmux, not screen. A set STY counts even beside TMUX, so both
  // predicates can be true.
  return !sty.empty() || (term.starts_with("screen") && tmux.empty());
}

bool TerminalProfile::emulatorMarked() const {
  for (const std::string* marker : {&xtermVersion, &vteVersion, &konsoleVersion, &mlterm,
                                    &wtSession, &termProgram, &kittyWindowId}) {
    if (!marker->empty()) return true;
  }
  return false;
}

bool TerminalProfile::knownWithoutUtf8() const {
  if (linuxConsole()) return !consoleInUtf8;
  // "vt220" matches, "vte" does not: the third character must be a digit.
  const bool decVt = term.size() > 2 && term.starts_with("vt") &&
                     std::isdigit(static_cast<unsigned char>(term[2]));
  return decVt && !emulatorMarked();
}

std::string TerminalProfile::outputCodeset() const {
  return plainLocale && !knownWithoutUtf8() ? std::string("UTF-8") : codeset;
}

TerminalProfile profileFrom(const EnvironmentLookup& lookup, std::string codeset) {
  const auto text = [&lookup](const char* name) {
    const char* value = lookup(name);
    // An unset variable and an empty one look the same from here on.
    return value != nullptr ? std::string(value) : std::string();
  };
  TerminalProfile profile;
  profile.term = text("TERM");
  profile.colorterm = text("COLORTERM");
  profile.codeset = std::move(codeset);
  profile.overSsh = !text("SSH_CONNECTION").empty();
  profile.xtermVersion = text("XTERM_VERSION");
  profile.vteVersion = text("VTE_VERSION");
  profile.konsoleVersion = text("KONSOLE_VERSION");
  profile.mlterm = text("MLTERM");
  profile.wtSession = text("WT_SESSION");
  profile.termProgram = text("TERM_PROGRAM");
  profile.kittyWindowId = text("KITTY_WINDOW_ID");
  profile.tmux = text("TMUX");
  profile.sty = text("STY");
  return profile;
}

}  // namespace magcircuit
