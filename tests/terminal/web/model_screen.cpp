// SPDX-License-Identifier: MIT
// The cell model's screen after a script of keys: what the browser tests
// compare the page's cells with. Each argument is one key, named as a
// browser names it ("F10", "ArrowDown", "Enter", "5"), and goes through the
// page's own key mapping. Prints the 2000 cells as JSON, then the beeps; or,
// with a first argument --html-student=NAME, the HTML report the run leaves
// for that student ("" for none), as the terminal program writes it.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/main_sequence.h"
#include "report/html_report.h"
#include "support/scripted_terminal.h"
#include "terminal/web/dom_keys.h"

using namespace magcircuit;

int main(int argc, char** argv) {
  constexpr std::string_view kHtmlOption = "--html-student=";
  std::optional<std::string> htmlStudent;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]).starts_with(kHtmlOption)) {
    htmlStudent = std::string(argv[1] + kHtmlOption.size());
    first = 2;
  }
  std::vector<Key> keys;
  for (int i = first; i < argc; ++i) {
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
  if (htmlStudent) program.log.student = *htmlStudent;
  try {
    runProgram(program);
  } catch (const test::ScriptExhausted&) {
    // The program waits for the next key: the screen stands as the page shows it.
  }
  if (htmlStudent) {
    std::fputs(htmlText(program.log).c_str(), stdout);
    return 0;
  }
  std::printf("{\"cells\":[");
  const Screen& screen = program.con.screen();
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    std::printf("%s[%d,%d]", i ? "," : "", screen.cells[i].ch, screen.cells[i].attr);
  }
  std::printf("],\"beeps\":%d}\n", terminal.beeps);
  return 0;
}
