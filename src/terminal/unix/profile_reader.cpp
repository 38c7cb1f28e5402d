// SPDX-License-Identifier: MIT
#include "terminal/unix/profile_reader.h"

#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

#include "terminal/unix/charset_locale.h"
#include "terminal/unix/terminfo.h"
#include "terminal/unix/tty_io.h"

namespace magcircuit {

TerminalProfile readTerminalProfile() {
  TerminalProfile profile =
      profileFrom([](const char* name) { return std::getenv(name); }, localeCodeset());
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  const std::string_view name = locale != nullptr ? locale : "C";
  profile.plainLocale = name == "C" || name == "POSIX";
  // Without an entry in the terminal database, only TERM=dumb is known to
  // lack cursor addressing.
  profile.cursorAddressing =
      terminfoHasCursorAddressing(profile.term).value_or(profile.term != "dumb");
  if (const auto drawing = terminfoDrawing(profile.term)) {
    profile.terminfoColours = drawing->colours;
    profile.terminfoDirectColour = drawing->direct;
    profile.backColourErase = drawing->backColourErase;
    profile.repeatCharacter = drawing->repeatCharacter;
  }
  profile.controllingTerminal = ::tcgetsid(STDIN_FILENO) == ::getsid(0);
  if (profile.linuxConsole()) {
    profile.consoleInUtf8 = linuxConsoleInUtf8(STDIN_FILENO).value_or(true);
  }
  return profile;
}

}  // namespace magcircuit
