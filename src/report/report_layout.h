// SPDX-License-Identifier: MIT
#pragma once
// How a report file is built from the run log: a head, one part for each
// calculation, and a tail. Only the last calculation of a run ever
// changes, so a writer that keeps the parts of the others formats a
// finished calculation once, whatever the length of the session.
#include <string>

#include "core/run_log.h"

namespace magcircuit {

struct ReportLayout {
  // Any of them may be null: nothing there.
  std::string (*head)(const RunLog& log) = nullptr;
  // The part of calculation `number` (from 1), which depends on nothing
  // else in the log.
  std::string (*calculation)(int number, const CalculationLog& calculation) = nullptr;
  std::string (*tail)(const RunLog& log) = nullptr;
};

// The whole file for the log as it is now.
inline std::string wholeText(const ReportLayout& layout, const RunLog& log) {
  std::string out = layout.head ? layout.head(log) : std::string();
  if (layout.calculation) {
    int number = 0;
    for (const CalculationLog& calculation : log.calculations) {
      out += layout.calculation(++number, calculation);
    }
  }
  if (layout.tail) out += layout.tail(log);
  return out;
}

}  // namespace magcircuit
