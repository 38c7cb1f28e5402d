#include "terminal/unix/profile_reader.h"

#include <cstdlib>

#include "terminal/charset.h"

namespace magcircuit {

TerminalProfile readTerminalProfile() {
  return profileFrom([](const char* name) { return std::getenv(name); }, localeCodeset());
}

}  // namespace magcircuit
