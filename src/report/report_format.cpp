// SPDX-License-Identifier: MIT
#include "report/report_format.h"

#include <cmath>
#include <ctime>
#include <string_view>

#include "entry/decimal_conversion.h"
#include "report/calculation_result.h"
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
  const std::time_t t = WallClock::to_time_t(when);
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &t);
#else
  localtime_r(&t, &parts);
#endif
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
  std::vector<std::string> fields = {"расчет", "состояние", "строка"};
  for (int i = 1; i <= 3; ++i) {
    fields.push_back("IW" + std::to_string(i));
    fields.push_back("Rm0/100000 " + std::to_string(i));
  }
  for (int i = 1; i <= 3; ++i) {
    fields.push_back("Um" + std::to_string(i));
    fields.push_back("Ф/1000 " + std::to_string(i));
  }
  for (int i = 1; i <= 3; ++i) fields.push_back("% " + std::to_string(i));
  fields.push_back("окончание");
  return fields;
}

namespace {

std::vector<std::string> csvRow(int number, const CalculationLog& calculation,
                                const TableRowValues& row, std::string_view end,
                                bool resultRow = false) {
  std::vector<std::string> fields = {
      std::to_string(number), std::string(stateText(calculation.state)),
      resultRow ? std::string(kResultRowName) : std::to_string(row.number)};
  for (int i = 1; i <= 3; ++i) {
    fields.push_back(shortestText(calculation.mmf[i]));
    fields.push_back(shortestText(calculation.gap[i]));
  }
  for (int i = 1; i <= 3; ++i) {
    fields.push_back(shortestText(row.branches[i].voltage));
    fields.push_back(shortestText(row.branches[i].flux));
  }
  // Row 1 has no errors.
  for (int i = 1; i <= 3; ++i) {
    fields.push_back(row.number > 1 ? shortestText(row.branches[i].error) : std::string());
  }
  fields.push_back(std::string(end));
  return fields;
}

// Digits d1 d2 ... x 10^exponent in fixed notation, without an exponent and
// without trailing zeros after the point.
std::string fixedText(const ScientificDigits& d) {
  const int count = static_cast<int>(d.digits.size());
  std::string text;
  if (d.exponent < 0) {
    text = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  } else if (d.exponent >= count - 1) {
    text = d.digits + std::string(static_cast<std::size_t>(d.exponent - (count - 1)), '0');
  } else {
    const auto point = static_cast<std::size_t>(d.exponent + 1);
    text = d.digits.substr(0, point) + "." + d.digits.substr(point);
  }
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

std::string shortestText(float value) {
  if (value == 0) return "0";
  // Nine significant digits always read back as the same float, and a
  // count that reads back stays good with one digit more: the fewest is
  // found by halving the range.
  const double magnitude = std::fabs(static_cast<double>(value));
  const auto readsBack = [&](int significant) {
    return nearestFloat(fixedText(scientificDigits(magnitude, significant))) == std::fabs(value);
  };
  int low = 1;
  int high = 9;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (readsBack(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  const std::string text = fixedText(scientificDigits(magnitude, low));
  return value < 0 ? "-" + text : text;
}

std::string calculationHeading(int number, const CalculationLog& calculation) {
  return "Расчет " + std::to_string(number) + ", " + localTimeText(calculation.started) + ", " +
         std::string(stateText(calculation.state));
}

std::string reportText(const RunLog& log) {
  std::string out;
  int number = 0;
  for (const CalculationLog& calculation : log.calculations) {
    if (number > 0) out += "\n";
    out += calculationHeading(++number, calculation) + "\n\n";
    out += calculationRecord(calculation);
  }
  return out;
}

std::string csvText(const RunLog& log) {
  std::string out;
  appendCsvLine(out, csvHeader());
  int number = 0;
  for (const CalculationLog& calculation : log.calculations) {
    ++number;
    const std::size_t count = calculation.rows.size();
    for (std::size_t k = 0; k < count; ++k) {
      const bool last = k + 1 == count && !calculation.resultRow;
      appendCsvLine(out, csvRow(number, calculation, calculation.rows[k],
                                last ? endText(calculation.state) : ""));
    }
    if (calculation.resultRow) {
      appendCsvLine(out, csvRow(number, calculation, *calculation.resultRow,
                                endText(calculation.state), true));
    }
  }
  return out;
}

}  // namespace magcircuit
