// SPDX-License-Identifier: MIT
#pragma once
// The contents of the two report files, made from the run log: the report
// (the record of every calculation, each under a heading) and the table of
// values for a spreadsheet. Both UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "core/run_log.h"
#include "report/report_layout.h"

namespace magcircuit {

// A calculation's heading: its number in the run, the date and time it
// began (local time) and how it went.
std::string calculationHeading(int number, const CalculationLog& calculation);

// Whose work it is (table_metadata.h), then each calculation of the run as a
// section: a heading with its number, the
// date and time it began (local time) and how it went, then its record.
std::string reportText(const RunLog& log);

// One RFC 4180 table: a header line, then one line per table row of every
// calculation, and after an end the line of the last step's voltages (the
// result row after Space, the last values after the other ends; before the
// result row what was typed into the row Space left unfinished),
// lines ended by CR LF. Numbers are the shortest text that reads back to the
// same single-precision value, with a dot and no exponent.
std::string csvText(const RunLog& log);

// The two files' layouts, for a writer that keeps the parts of finished
// calculations.
const ReportLayout& reportLayout();
const ReportLayout& csvLayout();

// The table's three parts, which the HTML report carries too: the header
// line, the lines of one calculation, the block that says whose work it is.
std::string csvHead(const RunLog& log);
std::string csvLines(int number, const CalculationLog& calculation);
std::string csvTail(const RunLog& log);

// The table's first line: the names of its columns.
std::vector<std::string> csvHeader();

// After the calculation's end, one more line holds the last complete row's
// fluxes and errors with the voltages its step computed, against which the
// errors are measured: the result row after Space (its number is the last
// complete row's on the screen; in the table it is named apart, so no two
// lines read as one row), the last values after divergence or the row
// limit, which are no result.
inline constexpr std::string_view kResultRowName = "итог";
inline constexpr std::string_view kLastValuesRowName = "последние";
// After Space, what was typed into the row left unfinished comes before the
// result row, on a line named by that row's number and this: the voltage
// and flux of each branch typed, a refused flux marked in its error cell.
inline constexpr std::string_view kUnfinishedRowSuffix = " (не окончена)";
inline constexpr std::string_view kRefusedMark = "отвергнуто";

// A calculation's state as the table names it ("окончен", ...).
std::string_view stateText(CalculationState state);

}  // namespace magcircuit
