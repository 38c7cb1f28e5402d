// SPDX-License-Identifier: MIT
#pragma once
// The report as one self-contained HTML page (--html): for each calculation
// its input data, its tables as the screen showed them with the result row
// marked, the result stated with units, and the two charts as inline SVG.
// No scripts and nothing from outside the file; it prints on A4.
#include <string>

#include "core/run_log.h"
#include "report/report_layout.h"

namespace magcircuit {

std::string htmlText(const RunLog& log);
// Its layout, for a writer that keeps the parts of finished calculations.
const ReportLayout& htmlLayout();

// The two charts of a calculation as <figure> elements with their
// captions; empty without a complete row.
std::string calculationCharts(const CalculationLog& calculation);

}  // namespace magcircuit
