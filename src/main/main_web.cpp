// SPDX-License-Identifier: MIT
// The program in a browser page: each run ends on a page with the record of
// the work as text, the report and the table of values to save, and a button
// that starts the next run.
#include <memory>
#include <string>

#include "main/program_end.h"
#include "report/report_format.h"
#include "terminal/web/web_terminal.h"

using namespace magcircuit;

namespace {

// A page is never stopped from outside: nothing the backend throws ends a run.
struct NoBackendEnd {};

// Runs the program once and returns the text its end page shows.
std::string runOnce(Program& program) {
  const Outcome outcome =
      runForOutcome<NoBackendEnd>(program, [](const NoBackendEnd&) { return Outcome{}; });
  return outcome.out + outcome.err;
}

}  // namespace

int main() {
  WebTerminal terminal;
  for (;;) {
    const auto program = std::make_unique<Program>(terminal);
    const std::string shown = runOnce(*program);
    terminal.endOfRun({shown, reportText(program->log), csvText(program->log)});
  }
}
