// SPDX-License-Identifier: MIT
#include "terminal/unix/terminfo.h"

#include <algorithm>

// Last: the database's header defines a macro for every capability name.
#include <term.h>

namespace magcircuit {
namespace {

// What `read` takes of the description of `term`, or nothing when the
// database has no usable entry for it.
template <typename Read>
auto fromDescription(const std::string& term, Read read) -> std::optional<decltype(read())> {
  if (term.empty()) return std::nullopt;
  int found = 0;
  // No file descriptor: the description is read, the terminal left alone.
  if (setupterm(term.c_str(), -1, &found) != 0 || found != 1) return std::nullopt;
  auto result = read();
  del_curterm(cur_term);
  return result;
}

bool hasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

}  // namespace

std::optional<bool> terminfoHasCursorAddressing(const std::string& term) {
  return fromDescription(term, [] { return hasString("cup"); });
}

std::optional<TerminfoDrawing> terminfoDrawing(const std::string& term) {
  return fromDescription(term, [] {
    TerminfoDrawing result;
    result.colours = std::max(tigetnum("colors"), 0);
    // Extended booleans: 1 when present, 0 or -1 otherwise.
    result.direct = tigetflag("RGB") == 1 || tigetflag("Tc") == 1;
    result.backColourErase = tigetflag("bce") == 1;
    result.repeatCharacter = hasString("rep");
    return result;
  });
}

}  // namespace magcircuit
