// The program in a browser page: each run ends on a page with the record of
// the work as text, the report and the table of values to save, and a button
// that starts the next run.
#include <exception>
#include <memory>
#include <string>

#include "app/main_sequence.h"
#include "app/report_format.h"
#include "app/work_end.h"
#include "app/work_record.h"
#include "core/unwind.h"
#include "terminal/web/web_terminal.h"

using namespace magcircuit;

namespace {

constexpr const char* kFaultReport =
    "magcircuit: в расчете произошло деление на ноль или переполнение.\n"
    "Проверьте исходные данные.\n";

// Runs the program once and returns the text its end page shows.
std::string runOnce(Program& program) {
  try {
    runProgram(program);
    return endRecord(program.log);
  } catch (const ArithmeticFault&) {
    closeRunLog(program, CalculationState::ArithmeticFault);
    return workOnScreen(program.log) + kFaultReport;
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
    const auto program = std::make_unique<Program>(terminal);
    const std::string shown = runOnce(*program);
    terminal.endOfRun({shown, reportText(program->log), csvText(program->log)});
  }
}
