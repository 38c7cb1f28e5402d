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
// report's cells against its table, up to this size; a larger table is
// only checked as it streams (its lines then give no values, its student
// and copies unknown), and the calculations it lists are bounded too, so a
// hostile file cannot make the check take more memory.
constexpr std::size_t kLargestFileReadWhole = std::size_t{16} << 20;
constexpr std::size_t kMostStreamedCalculations = 100000;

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
  CheckedFile file;
  file.path = path;
  // The bytes are kept while the file is small enough to be read whole; a
  // larger one is checked as it streams, calculation by calculation.
  std::string bytes;
  bool whole = true;
  TableCheck streamed;
  TableChecker checker([&streamed](const CheckedCalculation& c) {
    if (streamed.calculations.size() < kMostStreamedCalculations) {
      streamed.calculations.push_back(c);
    }
  });
  bool checking = true;
  const std::optional<std::string> unread = readRegularFile(path, [&](std::string_view piece) {
    if (whole && bytes.size() + piece.size() > kLargestFileReadWhole) {
      whole = false;
      std::string().swap(bytes);
    }
    if (whole) bytes.append(piece);
    checking = checking && checker.feed(piece);
    return whole || checking;
  });
  if (unread) {
    file.refusal = fillTwo(tr("cannot read '%s': %s"), nameInQuotes(path), *unread);
    return file;
  }
  if (whole) return checkFileBytes(path, bytes);
  file.html = namesAnHtmlReport(path);
  if (file.html) {
    file.refusal = notATable(path, fill(tr("it is larger than %s MiB, more than any report holds"),
                                        std::to_string(kLargestFileReadWhole >> 20)));
    return file;
  }
  checker.finish();
  streamed.failure = checker.failure();
  if (streamed.failure) {
    file.refusal = notATable(path, readFailureText(*streamed.failure));
    return file;
  }
  file.check = std::move(streamed);
  // One beyond those listed that is not consistent must still tell.
  if (!checker.consistent() && file.check.consistent()) {
    file.refusal = notATable(path, fill(tr("it holds more than %s calculations"),
                                        std::to_string(kMostStreamedCalculations)));
  }
  return file;
}

}  // namespace magcircuit
