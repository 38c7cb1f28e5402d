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

}  // namespace magcircuit::csv
