// SPDX-License-Identifier: MIT
// The program in a browser page: each run ends on a page with the record of
// the work as text, the files to save, and a button that starts the next
// run. The work is kept by the page after every completed row, so a tab
// that is closed or lost loses at most the row being typed.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/program_end.h"
#include "main/student_name.h"
#include "main/web_spoken.h"
#include "report/html_report.h"
#include "report/report_format.h"
#include "report/svg_charts.h"
#include "report/work_record.h"
#include "terminal/web/web_terminal.h"

using namespace magcircuit;

namespace {

// Runs the program once; what it leaves is the text its end page shows.
Outcome runOnce(Program& program) {
  // A page is never stopped from outside: its terminal throws no end.
  return runForOutcome(program, [](const TerminalEnd&) { return Outcome{}; });
}

// The files of the run's work, in the order the page offers them. The
// report falls back on the shown record before any calculation is in it.
std::vector<WebTerminal::Download> downloads(const RunLog& log, const std::string& shown) {
  std::vector<WebTerminal::Download> files;
  const std::string report = reportText(log);
  files.push_back({"magcircuit.txt", "Сохранить отчёт (.txt)", report.empty() ? shown : report});
  const std::string csv = csvText(log);
  if (!csv.empty()) {
    files.push_back({"magcircuit.csv", "Сохранить числа (.csv)", csv});
  }
  if (!log.calculations.empty()) {
    files.push_back({"magcircuit.html", "Сохранить отчёт с графиками (.html)", htmlText(log)});
  }
  return files;
}

// The charts of the calculation on the screen, for the page to show.
std::string chartsOnScreen(const RunLog& log) {
  const CalculationLog* calculation = log.current();
  return calculation != nullptr ? calculationCharts(*calculation) : std::string();
}

// The numbers the charts are drawn from, as the page keeps them.
std::vector<float> chartValues(const RunLog& log) {
  std::vector<float> values;
  const CalculationLog* calculation = log.current();
  if (calculation == nullptr) return values;
  for (const ChartRow& row : chartRows(*calculation)) {
    values.push_back(static_cast<float>(row.number));
    for (std::size_t i = 1; i <= 3; ++i) values.push_back(row.voltage[i]);
    for (std::size_t i = 1; i <= 3; ++i) values.push_back(row.error[i].value_or(NAN));
  }
  return values;
}

// The charts again from kept numbers; none unless they are a table's rows:
// numbered 1, 2, ... in turn, finite, errors from row 2 on.
std::string chartsFromValues(const std::vector<float>& values) {
  constexpr std::size_t perRow = WebTerminal::kChartValuesPerRow;
  if (values.size() % perRow != 0) return {};
  CalculationLog calculation;
  for (std::size_t at = 0; at + perRow <= values.size(); at += perRow) {
    TableRowValues row;
    row.number = static_cast<int>(calculation.rows.size()) + 1;
    if (values[at] != static_cast<float>(row.number)) return {};
    for (std::size_t i = 1; i <= 3; ++i) {
      const float voltage = values[at + i];
      const float error = values[at + 3 + i];
      if (!std::isfinite(voltage) || std::isnan(error) != (row.number == 1)) return {};
      if (std::isinf(error)) return {};
      row.branches[i].voltage = voltage;
      row.branches[i].error = row.number == 1 ? 0 : error;
    }
    calculation.rows.push_back(row);
  }
  return calculation.rows.empty() ? std::string() : calculationCharts(calculation);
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
  terminal.keepWork({shown, downloads(log, shown), chartsOnScreen(log), chartValues(log)},
                    calculationInProgress(log));
}

// The end page's work: the text the run left, the end record made anew from
// the log (so that it names the student once one is given) where it was one.
WebTerminal::Work endWork(const RunLog& log, const Outcome& outcome, bool leftEndRecord) {
  const std::string shown = (leftEndRecord ? endRecord(log) : outcome.out) + outcome.err;
  return {shown, downloads(log, shown), chartsOnScreen(log), chartValues(log)};
}

}  // namespace

int main() {
  WebTerminal terminal;
  terminal.setChartsFromValues(chartsFromValues);
  for (;;) {
    const auto program = std::make_unique<Program>(terminal);
    Program& p = *program;
    p.log.changed = [&terminal](const RunLog& log) { keepWork(terminal, log); };
    terminal.setTopWindow([&p]() -> std::optional<CellBox> {
      const WindowRecord* top = topWindow(p.windows);
      if (top == nullptr) return std::nullopt;
      return CellBox{top->Row, top->Col, top->Height, top->Width};
    });
    terminal.setSpeaker([&p] { return spokenState(p); });
    const Outcome outcome = runOnce(p);
    const bool leftEndRecord = outcome.out == endRecord(p.log);
    terminal.setTopWindow(nullptr);
    terminal.setSpeaker(nullptr);
    // Who did the work is typed on the end page, where the page has its
    // files made anew with the name, by the rule of --student.
    terminal.setStudentNamed(
        [&p, &outcome, leftEndRecord](const std::string& name) -> std::optional<WebTerminal::Work> {
          if (!name.empty() && !isStudentName(name)) return std::nullopt;
          p.log.student = name;
          return endWork(p.log, outcome, leftEndRecord);
        });
    terminal.endOfRun(endWork(p.log, outcome, leftEndRecord));
    terminal.setStudentNamed(nullptr);
  }
}
