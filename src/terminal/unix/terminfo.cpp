#include "terminal/unix/terminfo.h"

#include <algorithm>

// Last: the database's header defines a macro for every capability name.
#include <term.h>

namespace magcircuit {

std::optional<bool> terminfoHasCursorAddressing(const std::string& term) {
  if (term.empty()) return std::nullopt;
  int found = 0;
  // No file descriptor: the description is read, the terminal left alone.
  if (setupterm(term.c_str(), -1, &found) != 0 || found != 1) return std::nullopt;
  const char* cup = tigetstr("cup");
  const bool addressing = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return addressing;
}

std::optional<TerminfoDrawing> terminfoDrawing(const std::string& term) {
  if (term.empty()) return std::nullopt;
  int found = 0;
  if (setupterm(term.c_str(), -1, &found) != 0 || found != 1) return std::nullopt;
  TerminfoDrawing result;
  result.colours = std::max(tigetnum("colors"), 0);
  // Extended booleans: 1 when present, 0 or -1 otherwise.
  result.direct = tigetflag("RGB") == 1 || tigetflag("Tc") == 1;
  result.backColourErase = tigetflag("bce") == 1;
  const char* rep = tigetstr("rep");
  result.repeatCharacter = rep != nullptr && rep != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return result;
}

}  // namespace magcircuit
