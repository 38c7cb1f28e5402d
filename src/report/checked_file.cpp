// SPDX-License-Identifier: MIT
#include "report/checked_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>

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

// An HTML report is read whole, to check its cells against its table, up
// to this size; a table of values is checked as it streams, calculation by
// calculation, so a hostile file cannot make the check take more memory.
constexpr std::size_t kLargestFileReadWhole = std::size_t{16} << 20;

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

void addTypedFluxes(const std::vector<CsvLine>& lines, std::vector<float>& fluxes) {
  for (const CsvLine& line : lines) {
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
}

std::array<std::optional<float>, 6> inputsOf(const CsvLine& first) {
  std::array<std::optional<float>, 6> inputs{};
  for (std::size_t b = 0; b < inputs.size(); ++b) {
    // A number beyond the float's range is what the check names.
    const std::optional<float> input = csvNumber(fieldOf(first, csv::kFirstInputColumn + b));
    if (input && std::isfinite(*input)) inputs[b] = input;
  }
  return inputs;
}

// What the lines of one calculation tell beside its check: its inputs, its
// typed fluxes and, when it is consistent, the result rebuilt from it.
void takeCalculation(CheckedFile& file, const CheckedCalculation& checked,
                     const std::vector<CsvLine>& lines) {
  file.inputs.push_back(lines.empty() ? std::array<std::optional<float>, 6>{}
                                      : inputsOf(lines.front()));
  std::optional<CalculationLog> rebuilt;
  if (!checked.disagreement) rebuilt = rebuiltCalculation(lines);
  file.results.push_back(rebuilt ? std::optional(calculationResult(*rebuilt)) : std::nullopt);
  // Kept whole for the variants a class may be held against.
  file.rebuilt.push_back(std::move(rebuilt));
  addTypedFluxes(lines, file.typedFluxes);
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
  file.lines = calculationsOf(lines->lines);
  for (std::size_t k = 0; k < file.check.calculations.size() && k < file.lines.size(); ++k) {
    takeCalculation(file, file.check.calculations[k], file.lines[k]);
  }
  if (file.html) file.visibleMismatch = visibleMismatchIn(bytes, file.lines, file.rebuilt);
  return file;
}

namespace {

// A table of values read and checked calculation by calculation: nothing
// of it is kept but what each calculation's line and the summary tell.
CheckedFile checkTableFile(const std::string& path) {
  CheckedFile file;
  file.path = path;
  TableChecker checker(
      [&file](const CheckedCalculation& c) { file.check.calculations.push_back(c); });
  checker.keepLines([&file](const CheckedCalculation& c, std::vector<CsvLine>& lines) {
    takeCalculation(file, c, lines);
  });
  const std::optional<std::string> unread =
      readRegularFile(path, [&](std::string_view piece) { return checker.feed(piece); });
  if (unread) {
    file.refusal = fillTwo(tr("cannot read '%s': %s"), nameInQuotes(path), *unread);
    return file;
  }
  checker.finish();
  file.check.failure = checker.failure();
  if (file.check.failure) {
    file.check.calculations.clear();
    file.refusal = notATable(path, readFailureText(*file.check.failure));
    return file;
  }
  std::vector<CsvLine> block = checker.metadataLines();
  file.metadata = takeMetadata(block).value_or(TableMetadata{});
  return file;
}

}  // namespace

CheckedFile checkFile(const std::string& path) {
  if (!namesAnHtmlReport(path)) return checkTableFile(path);
  // An HTML report is read whole, to check its cells against its table.
  CheckedFile file;
  file.path = path;
  file.html = true;
  std::string bytes;
  bool tooLarge = false;
  const std::optional<std::string> unread = readRegularFile(path, [&](std::string_view piece) {
    tooLarge = bytes.size() + piece.size() > kLargestFileReadWhole;
    if (!tooLarge) bytes.append(piece);
    return !tooLarge;
  });
  if (unread) {
    file.refusal = fillTwo(tr("cannot read '%s': %s"), nameInQuotes(path), *unread);
    return file;
  }
  if (tooLarge) {
    file.refusal = notATable(path, fill(tr("it is larger than %s MiB, more than any report holds"),
                                        std::to_string(kLargestFileReadWhole >> 20)));
    return file;
  }
  return checkFileBytes(path, bytes);
}

}  // namespace magcircuit
