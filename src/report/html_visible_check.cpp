// SPDX-License-Identifier: MIT
// The page's visible tables and statements against its table of values:
// each calculation's section shows the typed values the table holds, the
// computed ones in the screen's formats, and the statements the program
// makes of the calculation rebuilt from the table.
#include <optional>

#include "circuit/cell_texts.h"
#include "circuit/iteration_step.h"
#include "messages/messages.h"
#include "report/calculation_result.h"
#include "report/csv_layout.h"
#include "report/html_table_of_values.h"
#include "report/html_text.h"
#include "report/report_format.h"

namespace magcircuit {
namespace {

// The text between `open` (its end, so a tag with attributes may be named
// by its start) and `close` from `from` on, and where the search goes on.
struct Found {
  std::string_view text;
  std::size_t next = std::string_view::npos;
};
Found between(std::string_view html, std::string_view open, std::string_view close,
              std::size_t from = 0) {
  const std::size_t start = html.find(open, from);
  if (start == std::string_view::npos) return {};
  const std::size_t inside = html.find('>', start);
  if (inside == std::string_view::npos) return {};
  const std::size_t end = html.find(close, inside + 1);
  if (end == std::string_view::npos) return {};
  return {html.substr(inside + 1, end - inside - 1), end + close.size()};
}

// The contents of every element that begins with `open` ("<td" ...),
// read as text, except those whose tag holds `leftOut`.
std::vector<std::string> contents(std::string_view html, std::string_view open,
                                  std::string_view close, std::string_view leftOut = {}) {
  std::vector<std::string> found;
  for (Found f = between(html, open, close); f.next != std::string_view::npos;
       f = between(html, open, close, f.next)) {
    const std::size_t tagStart = static_cast<std::size_t>(f.text.data() - html.data());
    const std::string_view tag = html.substr(0, tagStart).substr(html.rfind(open, tagStart));
    if (!leftOut.empty() && tag.find(leftOut) != std::string_view::npos) continue;
    found.push_back(htmlUnescaped(f.text));
  }
  return found;
}

struct Section {
  std::vector<std::string> inputCells;
  std::vector<std::vector<std::string>> rows;  // the iteration table's data rows
  std::vector<std::string> statements;
};

std::vector<Section> sectionsOf(std::string_view html) {
  std::vector<Section> sections;
  for (Found s = between(html, "<section", "</section>"); s.next != std::string_view::npos;
       s = between(html, "<section", "</section>", s.next)) {
    Section section;
    section.inputCells =
        contents(between(s.text, "<table class=\"input\"", "</table>").text, "<td", "</td>");
    const std::string_view table = between(s.text, "<table class=\"iteration\"", "</table>").text;
    for (const std::string& row : contents(table, "<tr", "</tr>")) {
      std::vector<std::string> cells = contents(row, "<td", "</td>", "class=\"mark\"");
      if (!cells.empty()) section.rows.push_back(std::move(cells));
    }
    section.statements =
        contents(between(s.text, "<ul class=\"result\"", "</ul>").text, "<li", "</li>");
    sections.push_back(std::move(section));
  }
  return sections;
}

std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A typed value shows as typed: any text that reads as the same float.
bool showsTyped(const std::string& shown, const std::string& field) {
  const std::optional<float> a = csvNumber(shown);
  const std::optional<float> b = csvNumber(field);
  return a && b && *a == *b;
}

class Comparison {
 public:
  Comparison(std::size_t index, const std::vector<CsvLine>& lines)
      : index_(index), lines_(lines), names_(csvHeader()) {}

  std::optional<VisibleMismatch> inputs(const Section& section) const {
    const CsvLine& first = lines_.front();
    if (section.inputCells.size() != 6) return mismatch(tr("its input table is not all there"));
    for (std::size_t k = 0; k < 6; ++k) {
      const std::size_t column = csv::kFirstInputColumn + k;
      if (!showsTyped(section.inputCells[k], fieldOf(first, column))) {
        return cellMismatch("", column, section.inputCells[k], fieldOf(first, column));
      }
    }
    return std::nullopt;
  }

  std::optional<VisibleMismatch> rows(const Section& section,
                                      const std::optional<CalculationLog>& rebuilt) const {
    std::vector<const CsvLine*> numbered;
    const CsvLine* result = nullptr;
    const CsvLine* unfinished = nullptr;
    for (const CsvLine& line : lines_) {
      const std::string& name = fieldOf(line, csv::kRowColumn);
      // The last values after another end are no row of the screen's table.
      if (name == kLastValuesRowName) continue;
      if (name.ends_with(kUnfinishedRowSuffix)) {
        unfinished = &line;
      } else if (name == kResultRowName) {
        result = &line;
      } else {
        numbered.push_back(&line);
      }
    }
    for (std::size_t k = 0; k < section.rows.size(); ++k) {
      const std::vector<std::string>& cells = section.rows[k];
      const int n = static_cast<int>(k) + 1;
      if (cells.size() != 10) return rowMismatch(n, tr("it does not have the table's 10 cells"));
      if (trimmed(rowNumberText(n)) != cells[0]) {
        return rowMismatch(n, fill(tr("its number is %s"), cells[0]));
      }
      const bool isResult = result != nullptr && k + 1 == numbered.size();
      if (isResult) {
        if (auto wrong = resultRow(n, cells, *result, unfinished)) return wrong;
      } else if (k < numbered.size()) {
        if (auto wrong = completeRow(n, cells, *numbered[k])) return wrong;
      } else if (k == numbered.size() && rebuilt && !rebuilt->rows.empty()) {
        if (auto wrong = nextRow(n, cells, rebuilt->rows.back(), unfinished)) return wrong;
      } else {
        return rowMismatch(n, tr("the table of values has no such row"));
      }
    }
    if (section.rows.size() < numbered.size()) {
      return rowMismatch(static_cast<int>(section.rows.size()) + 1, tr("it is missing"));
    }
    return std::nullopt;
  }

  // The statements of the calculation rebuilt from the table.
  std::optional<VisibleMismatch> statements(const Section& section,
                                            const std::optional<CalculationLog>& rebuilt) const {
    if (!rebuilt) return std::nullopt;
    const std::optional<CalculationResult> result = calculationResult(*rebuilt);
    const std::vector<std::string> expected =
        result ? resultStatements(*result) : std::vector<std::string>{};
    for (std::size_t k = 0; k < std::max(expected.size(), section.statements.size()); ++k) {
      const std::string shown = k < section.statements.size() ? section.statements[k] : "";
      const std::string given = k < expected.size() ? expected[k] : "";
      if (shown != given) {
        return mismatch(fillTwo(tr("its statement \"%s\" should read \"%s\""), shown, given));
      }
    }
    return std::nullopt;
  }

 private:
  VisibleMismatch mismatch(const std::string& what) const {
    return {index_, fillTwo(tr("the page's calculation %s: %s"),
                            fieldOf(lines_.front(), csv::kCalculationColumn), what)};
  }
  VisibleMismatch rowMismatch(int n, const std::string& what) const {
    return mismatch(fillTwo(tr("table row %s: %s"), std::to_string(n), what));
  }
  VisibleMismatch cellMismatch(const std::string& row, std::size_t column, const std::string& shown,
                               const std::string& given) const {
    std::string what = fillTwo(tr("%s shows %s"), names_[column], shown.empty() ? "\"\"" : shown);
    what += ", " + fill(tr("its table of values gives %s"), given.empty() ? "\"\"" : given);
    return row.empty() ? mismatch(what) : mismatch(fillTwo(tr("table row %s: %s"), row, what));
  }

  // Cell `cell` of a row shows `expected` (computed) or the field as typed.
  std::optional<VisibleMismatch> expect(int n, std::size_t column, const std::string& shown,
                                        const std::string& expected) const {
    if (trimmed(shown) == trimmed(expected)) return std::nullopt;
    return cellMismatch(std::to_string(n), column, shown, trimmed(expected));
  }
  std::optional<VisibleMismatch> expectTyped(int n, std::size_t column, const std::string& shown,
                                             const CsvLine& line) const {
    if (showsTyped(shown, fieldOf(line, column))) return std::nullopt;
    return cellMismatch(std::to_string(n), column, shown, fieldOf(line, column));
  }
  float value(const CsvLine& line, std::size_t column) const {
    return csvNumber(fieldOf(line, column)).value_or(0);
  }

  std::optional<VisibleMismatch> completeRow(int n, const std::vector<std::string>& cells,
                                             const CsvLine& line) const {
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(2 * i - 1);
      const std::size_t um = csv::voltageColumn(i);
      if (auto wrong = n == 1 ? expectTyped(n, um, cells[b], line)
                              : expect(n, um, cells[b], shownVoltageText(value(line, um)))) {
        return wrong;
      }
      if (auto wrong = expectTyped(n, csv::fluxColumn(i), cells[b + 1], line)) return wrong;
    }
    for (int i = 1; i <= 3; ++i) {
      const std::size_t column = csv::errorColumn(i);
      const std::string error = n == 1 ? "-" : errorText(value(line, column));
      if (auto wrong = expect(n, column, cells[6 + static_cast<std::size_t>(i)], error)) {
        return wrong;
      }
    }
    return std::nullopt;
  }

  // The highlighted result row: the screen's result formats.
  // A branch whose flux was typed again in the unfinished row shows that
  // one, refused or not.
  std::optional<VisibleMismatch> resultRow(int n, const std::vector<std::string>& cells,
                                           const CsvLine& line, const CsvLine* unfinished) const {
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(2 * i - 1);
      const std::size_t um = csv::voltageColumn(i);
      const std::size_t flux = csv::fluxColumn(i);
      if (auto wrong = expect(n, um, cells[b], resultVoltageText(value(line, um)))) return wrong;
      const bool retyped = unfinished != nullptr && !fieldOf(*unfinished, flux).empty();
      const float webers = fluxFromTyped(value(retyped ? *unfinished : line, flux));
      if (auto wrong = expect(n, flux, cells[b + 1], resultFluxText(webers))) return wrong;
    }
    for (int i = 1; i <= 3; ++i) {
      const std::size_t column = csv::errorColumn(i);
      if (auto wrong = expect(n, column, cells[6 + static_cast<std::size_t>(i)],
                              errorText(value(line, column)))) {
        return wrong;
      }
    }
    return std::nullopt;
  }

  // The row after the last complete one, being filled: the voltages the
  // last step computed, each shown as its branch's turn comes; its typed
  // fluxes as the table lists them after Space (before it, they are not in
  // the table yet).
  std::optional<VisibleMismatch> nextRow(int n, const std::vector<std::string>& cells,
                                         const TableRowValues& last,
                                         const CsvLine* unfinished) const {
    for (int i = 1; i <= 3; ++i) {
      const auto b = static_cast<std::size_t>(2 * i - 1);
      const std::string expected =
          shownVoltageText(last.branches[static_cast<std::size_t>(i)].nextVoltage);
      if (cells[b].empty()) continue;
      if (auto wrong = expect(n, csv::voltageColumn(i), cells[b], expected)) return wrong;
      const std::size_t flux = csv::fluxColumn(i);
      if (unfinished == nullptr || cells[b + 1].empty()) continue;
      if (auto wrong = expectTyped(n, flux, cells[b + 1], *unfinished)) return wrong;
    }
    return std::nullopt;
  }

  std::size_t index_;
  const std::vector<CsvLine>& lines_;
  std::vector<std::string> names_;
};

}  // namespace

std::optional<VisibleMismatch> visibleMismatchIn(
    std::string_view html, const std::vector<std::vector<CsvLine>>& calculations,
    const std::vector<std::optional<CalculationLog>>& rebuilt) {
  const std::vector<Section> sections = sectionsOf(html);
  for (std::size_t k = 0; k < calculations.size(); ++k) {
    if (k >= sections.size()) {
      return VisibleMismatch{k, fill(tr("the page does not show calculation %s"),
                                     fieldOf(calculations[k].front(), csv::kCalculationColumn))};
    }
    const Comparison comparison(k, calculations[k]);
    // One that is not consistent is told so already; its cells need not be
    // what the screen would show.
    if (k >= rebuilt.size() || !rebuilt[k]) continue;
    const std::optional<CalculationLog>& calculation = rebuilt[k];
    if (auto wrong = comparison.inputs(sections[k])) return wrong;
    if (auto wrong = comparison.rows(sections[k], calculation)) return wrong;
    if (auto wrong = comparison.statements(sections[k], calculation)) return wrong;
  }
  if (sections.size() > calculations.size()) {
    return VisibleMismatch{calculations.empty() ? 0 : calculations.size() - 1,
                           tr("the page shows a calculation its table of values does not have")};
  }
  return std::nullopt;
}

}  // namespace magcircuit
