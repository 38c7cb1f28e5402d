// SPDX-License-Identifier: MIT
#include "report/checked_file.h"

#include <algorithm>
#include <cctype>

#include "messages/messages.h"
#include "report/calculation_rebuild.h"
#include "report/csv_layout.h"
#include "report/html_table_of_values.h"
#include "report/regular_file.h"
#include "report/report_format.h"
#include "report/shown_name.h"
#include "report/table_check_answer.h"
#include "report/text_encoding.h"

namespace magcircuit {
namespace {

// A file is read whole, to rebuild its calculations and to check an HTML
// report's cells against its table; a hostile one cannot make it take more.
constexpr std::size_t kLargestCheckedFile = std::size_t{64} << 20;

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The table's lines with the header and the block taken off; none when it
// cannot be read, which the check itself tells.
std::optional<CsvTable> tableLines(const std::string& bytes, TableMetadata& metadata) {
  const std::optional<std::string> text = utf8FromTableText(bytes);
  if (!text) return std::nullopt;
  std::optional<CsvTable> table = readCsv(*text);
  if (!table || table->lines.empty()) return std::nullopt;
  metadata = takeMetadata(table->lines).value_or(TableMetadata{});
  table->lines.erase(table->lines.begin());
  return table;
}

std::vector<float> typedFluxesOf(const CsvTable& table) {
  std::vector<float> fluxes;
  for (const CsvLine& line : table.lines) {
    if (line.fields.size() <= csv::fluxColumn(3) ||
        line.fields[csv::kRowColumn] == kResultRowName) {
      continue;
    }
    for (int i = 1; i <= 3; ++i) {
      if (const std::optional<float> flux = csvNumber(line.fields[csv::fluxColumn(i)])) {
        fluxes.push_back(*flux);
      }
    }
  }
  return fluxes;
}

}  // namespace

std::string nameInQuotes(const std::string& path) {
  const std::string shown = shownName(path);
  return shown.substr(1, shown.size() - 2);
}

std::string notATable(const std::string& path, const std::string& reason) {
  return fillTwo(tr("'%s' is not a table of values written by magcircuit: %s"), nameInQuotes(path),
                 reason);
}

int CheckedFile::status() const {
  if (refusal) return 2;
  return check.consistent() && !visibleMismatch ? 0 : 1;
}

bool namesAnHtmlReport(const std::string& path) {
  const std::string name = lowered(path);
  return name.ends_with(".html") || name.ends_with(".htm");
}

CheckedFile checkFileBytes(const std::string& path, const std::string& bytes) {
  CheckedFile file;
  file.path = path;
  file.html = namesAnHtmlReport(path);
  std::string table = bytes;
  if (file.html) {
    const std::optional<std::string> embedded = tableOfValuesIn(bytes);
    if (!embedded) {
      file.refusal = notATable(path, tr("it is an HTML report without its table of values (one "
                                        "written before the reports carried it?)"));
      return file;
    }
    table = *embedded;
  }
  file.check = checkTableOfValues(table);
  if (file.check.failure) {
    file.refusal = notATable(path, readFailureText(*file.check.failure));
    return file;
  }
  const std::optional<CsvTable> lines = tableLines(table, file.metadata);
  if (!lines) return file;
  file.typedFluxes = typedFluxesOf(*lines);
  file.lines = calculationsOf(lines->lines);
  const std::vector<std::vector<CsvLine>>& calculations = file.lines;
  for (std::size_t k = 0; k < file.check.calculations.size(); ++k) {
    const bool consistent = !file.check.calculations[k].disagreement;
    file.rebuilt.push_back(
        consistent && k < calculations.size() ? rebuiltCalculation(calculations[k]) : std::nullopt);
  }
  if (file.html) file.visibleMismatch = visibleMismatchIn(bytes, calculations, file.rebuilt);
  return file;
}

CheckedFile checkFile(const std::string& path) {
  const auto refused = [&path](const std::string& reason) {
    CheckedFile file;
    file.path = path;
    file.refusal = fillTwo(tr("cannot read '%s': %s"), nameInQuotes(path), reason);
    return file;
  };
  std::string bytes;
  bool tooLarge = false;
  const std::optional<std::string> unread = readRegularFile(path, [&](std::string_view piece) {
    tooLarge = bytes.size() + piece.size() > kLargestCheckedFile;
    if (!tooLarge) bytes.append(piece);
    return !tooLarge;
  });
  if (unread) return refused(*unread);
  if (tooLarge) {
    return refused(fill(tr("it is larger than %s MiB, more than any report of a class holds"),
                        std::to_string(kLargestCheckedFile >> 20)));
  }
  return checkFileBytes(path, bytes);
}

}  // namespace magcircuit
