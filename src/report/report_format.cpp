// SPDX-License-Identifier: MIT
#include "report/report_format.h"

#include <ctime>
#include <string_view>

#include "report/calculation_result.h"
#include "report/csv_layout.h"
#include "report/local_time.h"
#include "report/number_texts.h"
#include "report/table_metadata.h"
#include "report/work_record.h"

namespace magcircuit {

std::string_view stateText(CalculationState state) {
  switch (state) {
    case CalculationState::Running:
      return "идет";
    case CalculationState::EndedBySpace:
    case CalculationState::Diverged:
    case CalculationState::RowLimit:
      return "окончен";
    case CalculationState::Abandoned:
      return "брошен (повторен ввод)";
    case CalculationState::Interrupted:
      return "не окончен (программа завершена)";
    case CalculationState::ArithmeticFault:
      return "не окончен (деление на ноль или переполнение)";
  }
  return "";
}

namespace {

std::string localTimeText(WallClock::time_point when) {
  const std::tm parts = localTimeOf(WallClock::to_time_t(when));
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return std::string(text, n);
}

// No field holds a comma, a quote or a line break, so none needs quoting.
void appendCsvLine(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += fields[i];
  }
  out += "\r\n";
}

}  // namespace

std::vector<std::string> csvHeader() {
  return csv::columnNames();
}

namespace {

std::vector<std::string> csvRow(int number, const CalculationLog& calculation,
                                const TableRowValues& row, std::string_view end,
                                std::string_view rowName = {}) {
  std::vector<std::string> fields(csv::kColumns);
  fields[csv::kCalculationColumn] = std::to_string(number);
  fields[csv::kStateColumn] = stateText(calculation.state);
  fields[csv::kRowColumn] = rowName.empty() ? std::to_string(row.number) : std::string(rowName);
  for (int i = 1; i <= 3; ++i) {
    fields[csv::mmfColumn(i)] = shortestText(calculation.mmf[i]);
    fields[csv::gapColumn(i)] = shortestText(calculation.gap[i]);
    fields[csv::voltageColumn(i)] = shortestText(row.branches[i].voltage);
    fields[csv::fluxColumn(i)] = shortestText(row.branches[i].flux);
    // Row 1 has no errors.
    if (row.number > 1) fields[csv::errorColumn(i)] = shortestText(row.branches[i].error);
  }
  fields[csv::kEndColumn] = end;
  return fields;
}

// The last complete row with the voltages its step computed in place of
// the ones it showed: its fluxes as typed, not what was typed after it.
TableRowValues afterLastStep(const TableRowValues& row) {
  TableRowValues values = row;
  for (std::size_t i = 1; i <= 3; ++i) values.branches[i].voltage = row.branches[i].nextVoltage;
  return values;
}

// The fluxes typed into the row after the last complete one, with the
// voltages that row showed.
std::vector<std::string> unfinishedLine(int number, const CalculationLog& calculation) {
  std::vector<std::string> fields = csvRow(
      number, calculation, TableRowValues{}, "",
      std::to_string(calculation.rows.back().number + 1) + std::string(kUnfinishedRowSuffix));
  for (int i = 1; i <= 3; ++i) {
    fields[csv::voltageColumn(i)].clear();
    fields[csv::fluxColumn(i)].clear();
  }
  for (const TypedFlux& typed : calculation.unfinishedRow) {
    fields[csv::voltageColumn(typed.branch)] = shortestText(typed.voltage);
    fields[csv::fluxColumn(typed.branch)] = shortestText(typed.flux);
    if (typed.refused) fields[csv::errorColumn(typed.branch)] = kRefusedMark;
  }
  return fields;
}

}  // namespace

std::string calculationHeading(int number, const CalculationLog& calculation) {
  return "Расчет " + std::to_string(number) + ", " + localTimeText(calculation.started) + ", " +
         std::string(stateText(calculation.state));
}

namespace {

std::string reportSection(int number, const CalculationLog& calculation) {
  std::string out = number > 1 ? "\n" : "";
  out += calculationHeading(number, calculation) + "\n\n";
  return out + calculationRecord(calculation);
}

std::string reportHead(const RunLog& log) {
  const std::string block = metadataText(metadataOf(log));
  return block.empty() ? block : block + "\n";
}

}  // namespace

std::string csvHead(const RunLog&) {
  std::string out;
  appendCsvLine(out, csvHeader());
  return out;
}

std::string csvTail(const RunLog& log) {
  return metadataLines(metadataOf(log));
}

std::string csvLines(int number, const CalculationLog& calculation) {
  std::string out;
  const std::size_t count = calculation.rows.size();
  const std::string_view end = endText(calculation.state);
  const bool bySpace = calculation.state == CalculationState::EndedBySpace;
  for (std::size_t k = 0; k < count; ++k) {
    // The row whose errors end the calculation names the end.
    const bool last = k + 1 == count && !bySpace;
    appendCsvLine(out, csvRow(number, calculation, calculation.rows[k], last ? end : ""));
  }
  if (bySpace && count > 0 && !calculation.unfinishedRow.empty()) {
    appendCsvLine(out, unfinishedLine(number, calculation));
  }
  if (!end.empty() && count > 0) {
    appendCsvLine(out, csvRow(number, calculation, afterLastStep(calculation.rows.back()), end,
                              bySpace ? kResultRowName : kLastValuesRowName));
  }
  return out;
}

const ReportLayout& reportLayout() {
  static const ReportLayout layout{reportHead, reportSection, nullptr};
  return layout;
}

const ReportLayout& csvLayout() {
  static const ReportLayout layout{csvHead, csvLines, csvTail};
  return layout;
}

std::string reportText(const RunLog& log) {
  return wholeText(reportLayout(), log);
}

std::string csvText(const RunLog& log) {
  return wholeText(csvLayout(), log);
}

}  // namespace magcircuit
