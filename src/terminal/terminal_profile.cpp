/*
 * Gathers what the environment says about the terminal into one profile and sorts terminals into
 * flavours by their TERM name. The environment is reached only through the lookup passed in, so a
 * caller can supply any set of values.
 */
#include "terminal/terminal_profile.h"

#include "terminal/linux_console.h"

namespace magcircuit {

// Matches by prefix, so "rxvt-unicode" counts as Rxvt too; a name that fits neither test is
// treated as Xterm.
TerminalFlavor flavorFromTerm(std::string_view term) {
  if (term.starts_with("rxvt") || term.starts_with("urxvt")) return TerminalFlavor::Rxvt;
  if (linux_console::isTerm(term)) return TerminalFlavor::LinuxConsole;
  return TerminalFlavor::Xterm;
}

bool TerminalProfile::linuxConsole() const {
  return linux_console::isTerm(term);
}

TerminalProfile profileFrom(const EnvironmentLookup& lookup, std::string codeset) {
  // Turns a null result into an empty string, so an unset variable and an empty one look the same
  // in the profile.
  const auto text = [&lookup](const char* name) {
    const char* value = lookup(name);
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
  return profile;
}

}  // namespace magcircuit
