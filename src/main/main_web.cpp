// SPDX-License-Identifier: MIT
// The program in a browser page: each run ends on a page with the record of
// the work as text, the files to save, and a button that starts the next
// run. The work is kept by the page after every completed row, so a tab
// that is closed or lost loses at most the row being typed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/program_end.h"
#include "report/html_report.h"
#include "report/report_format.h"
#include "report/work_record.h"
#include "terminal/web/web_terminal.h"

using namespace magcircuit;

namespace {

// Runs the program once and returns the text its end page shows.
std::string runOnce(Program& program) {
  // A page is never stopped from outside: its terminal throws no end.
  const Outcome outcome = runForOutcome(program, [](const TerminalEnd&) { return Outcome{}; });
  return outcome.out + outcome.err;
}

// The files of the run's work, in the order the page offers them. The
// report falls back on the shown record before any calculation is in it.
std::vector<WebTerminal::Download> downloads(const RunLog& log, const std::string& shown) {
  std::vector<WebTerminal::Download> files;
  const std::string report = reportText(log);
  files.push_back({"magcircuit.txt", "Сохранить отчёт (.txt)", "text/plain;charset=utf-8",
                   report.empty() ? shown : report});
  const std::string csv = csvText(log);
  if (!csv.empty()) {
    files.push_back({"magcircuit.csv", "Сохранить числа (.csv)", "text/csv;charset=utf-8", csv});
  }
  if (!log.calculations.empty()) {
    files.push_back({"magcircuit.html", "Сохранить отчёт с графиками (.html)",
                     "text/html;charset=utf-8", htmlText(log)});
  }
  return files;
}

// The charts of the calculation on the screen, for the page to show.
std::string chartsOnScreen(const RunLog& log) {
  const CalculationLog* calculation = log.current();
  return calculation != nullptr ? calculationCharts(*calculation) : std::string();
}

bool calculationInProgress(const RunLog& log) {
  const CalculationLog* calculation = log.current();
  return calculation != nullptr && calculation->state == CalculationState::Running;
}

// What the page keeps after each change: the run's work as its end page
// would show it now, once a calculation has begun.
void keepWork(WebTerminal& terminal, const RunLog& log) {
  if (log.calculations.empty()) return;
  const std::string shown = endRecord(log);
  terminal.keepWork({shown, downloads(log, shown), chartsOnScreen(log)},
                    calculationInProgress(log));
}

}  // namespace

int main() {
  WebTerminal terminal;
  for (;;) {
    const auto program = std::make_unique<Program>(terminal);
    Program& p = *program;
    p.log.changed = [&terminal](const RunLog& log) { keepWork(terminal, log); };
    terminal.setTopWindow([&p]() -> std::optional<CellBox> {
      const WindowRecord* top = topWindow(p.windows);
      if (top == nullptr) return std::nullopt;
      return CellBox{top->Row, top->Col, top->Height, top->Width};
    });
    const std::string shown = runOnce(p);
    terminal.setTopWindow(nullptr);
    terminal.endOfRun({shown, downloads(p.log, shown), chartsOnScreen(p.log)});
  }
}
