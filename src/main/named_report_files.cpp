// SPDX-License-Identifier: MIT
#include "main/named_report_files.h"

#include "core/run_log.h"
#include "report/html_report.h"
#include "report/report_format.h"

namespace magcircuit {

std::optional<std::string> createNamedReportFiles(const CommandLine& line, ReportFiles& files) {
  if (!line.reportPath.empty()) files.add(line.reportPath, reportLayout());
  if (!line.csvPath.empty()) files.add(line.csvPath, csvLayout());
  if (!line.htmlPath.empty()) files.add(line.htmlPath, htmlLayout());
  return files.create(RunLog{});
}

}  // namespace magcircuit
