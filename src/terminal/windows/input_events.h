#pragma once
// Turns the console's input events into the program's keys. Each key event
// carries the PC scan code and the modifier state, so no escape sequence is
// parsed and nothing waits to tell Esc from a longer key.
#include <windows.h>

#include <vector>

#include "screen/key.h"

namespace magcircuit::wincon {

// The keys one key event types: none for a key let go, a lone modifier or
// a dead key; the key repeated when the event counts repeats.
void keysOf(const KEY_EVENT_RECORD& event, std::vector<Key>& out);

class InputTranslator {
 public:
  // Where cell (1, 1) of the program's screen lies in the console buffer.
  void setOrigin(COORD cellOne) { origin_ = cellOne; }
  // Keys and clicks from one event; other events give none.
  void translate(const INPUT_RECORD& record, std::vector<Key>& out);

 private:
  void mouse(const MOUSE_EVENT_RECORD& event, std::vector<Key>& out);

  COORD origin_{0, 0};
  bool leftDown_ = false;  // a press is the moment the left button goes down
};

}  // namespace magcircuit::wincon
