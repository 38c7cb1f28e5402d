#include "terminal/unix/profile_reader.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

#include "terminal/charset.h"
#include "terminal/unix/tty_io.h"

namespace magcircuit {

TerminalProfile readTerminalProfile() {
  TerminalProfile profile =
      profileFrom([](const char* name) { return std::getenv(name); }, localeCodeset());
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  const std::string_view name = locale != nullptr ? locale : "C";
  profile.plainLocale = name == "C" || name == "POSIX";
  if (profile.linuxConsole()) {
    profile.consoleInUtf8 = linuxConsoleInUtf8(STDIN_FILENO).value_or(true);
  }
  return profile;
}

}  // namespace magcircuit
