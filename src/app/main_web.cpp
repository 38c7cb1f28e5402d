// The program in a browser page: each run ends on a page with its last
// screen (or the fault report) as text, and a button starts the next run.
#include <exception>
#include <memory>
#include <string>

#include "app/main_sequence.h"
#include "core/unwind.h"
#include "terminal/web/web_terminal.h"

using namespace magcircuit;

namespace {

constexpr const char* kFaultReport =
    "magcircuit: в расчете произошло деление на ноль или переполнение.\n"
    "Проверьте исходные данные.\n";

// Runs the program once; the text to show at its end, empty for the last screen.
std::string runOnce(WebTerminal& terminal) {
  try {
    const auto program = std::make_unique<Program>(terminal);
    runProgram(*program);
    return {};
  } catch (const ArithmeticFault&) {
    return kFaultReport;
  } catch (const ProgrammingError& e) {
    return "magcircuit: internal error: " + e.what + "\n";
  } catch (const std::exception& e) {
    return std::string("magcircuit: internal error: ") + e.what() + "\n";
  }
}

}  // namespace

int main() {
  WebTerminal terminal;
  for (;;) {
    const std::string report = runOnce(terminal);
    terminal.endOfRun(report, "");
  }
}
