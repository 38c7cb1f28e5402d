// SPDX-License-Identifier: MIT
// The cell model's screen after a script of keys: what the browser tests
// compare the page's cells with. Each argument is one key, named as a
// browser names it ("F10", "ArrowDown", "Enter", "5"), and goes through the
// page's own key mapping. Prints the 2000 cells as JSON, then the beeps.
#include <cstdio>
#include <optional>

#include "app/main_sequence.h"
#include "support/scripted_terminal.h"
#include "terminal/web/dom_keys.h"

using namespace magcircuit;

int main(int argc, char** argv) {
  std::vector<Key> keys;
  for (int i = 1; i < argc; ++i) {
    const std::optional<Key> key = keyFromDom(DomKey{argv[i], ""});
    if (!key) {
      std::fprintf(stderr, "model_screen: no key named %s\n", argv[i]);
      return 2;
    }
    keys.push_back(*key);
  }
  test::ScriptedTerminal terminal;
  terminal.typeEach(keys);
  Program program(terminal);
  try {
    runProgram(program);
  } catch (const test::ScriptExhausted&) {
    // The program waits for the next key: the screen stands as the page shows it.
  }
  std::printf("{\"cells\":[");
  const Screen& screen = program.con.screen();
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    std::printf("%s[%d,%d]", i ? "," : "", screen.cells[i].ch, screen.cells[i].attr);
  }
  std::printf("],\"beeps\":%d}\n", terminal.beeps);
  return 0;
}
