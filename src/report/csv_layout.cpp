// SPDX-License-Identifier: MIT
#include "report/csv_layout.h"

namespace magcircuit::csv {

std::vector<std::string> columnNames() {
  std::vector<std::string> names(kColumns);
  names[kCalculationColumn] = "расчет";
  names[kStateColumn] = "состояние";
  names[kRowColumn] = "строка";
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    names[mmfColumn(i)] = "IW" + n;
    names[gapColumn(i)] = "Rm0/100000 " + n;
    names[voltageColumn(i)] = "Um" + n;
    names[fluxColumn(i)] = "Ф/1000 " + n;
    names[errorColumn(i)] = "% " + n;
  }
  names[kEndColumn] = "окончание";
  return names;
}

std::vector<std::string> summaryColumnNames() {
  std::vector<std::string> names(kSummaryColumns);
  names[summaryColumn(SummaryColumn::File)] = "файл";
  names[summaryColumn(SummaryColumn::Student)] = "студент";
  names[summaryColumn(SummaryColumn::Calculation)] = "расчет";
  const std::vector<std::string> table = columnNames();
  for (std::size_t k = 0; k < 6; ++k) {
    names[summaryColumn(SummaryColumn::FirstInput) + k] = table[kFirstInputColumn + k];
  }
  names[summaryColumn(SummaryColumn::End)] = "окончание";
  names[summaryColumn(SummaryColumn::Criterion)] = "критерий 5 %";
  names[summaryColumn(SummaryColumn::LargestError)] = "наибольшая погрешность, %";
  names[summaryColumn(SummaryColumn::ResultRow)] = "строка результата";
  names[summaryColumn(SummaryColumn::NodeVoltage)] = "Uab, А";
  for (std::size_t i = 0; i < 3; ++i) {
    names[summaryColumn(SummaryColumn::FirstFlux) + i] = "Ф" + std::to_string(i + 1) + ", мВб";
  }
  names[summaryColumn(SummaryColumn::Residual)] = "невязка, мВб";
  names[summaryColumn(SummaryColumn::ResidualPercent)] = "невязка, %";
  names[summaryColumn(SummaryColumn::Variant)] = "вариант";
  names[summaryColumn(SummaryColumn::VariantInputs)] = "исходные данные из варианта";
  names[summaryColumn(SummaryColumn::OffCurve)] = "потоков не по кривой";
  names[summaryColumn(SummaryColumn::AnswerRight)] = "ответ верен";
  names[summaryColumn(SummaryColumn::Consistent)] = "согласован";
  names[summaryColumn(SummaryColumn::Disagreement)] = "первое расхождение";
  return names;
}

}  // namespace magcircuit::csv
