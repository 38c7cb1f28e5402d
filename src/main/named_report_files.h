// SPDX-License-Identifier: MIT
#pragma once
// The report files named on the command line, created before the screen
// is taken, so that a name that cannot take one is told at once.
#include <optional>
#include <string>

#include "main/command_line.h"
#include "report/report_files.h"

namespace magcircuit {

// Adds the files `line` names (--report, --csv, --html) to `files` and
// creates them empty; the reason of the first refusal, or nothing.
std::optional<std::string> createNamedReportFiles(const CommandLine& line, ReportFiles& files);

}  // namespace magcircuit
