// SPDX-License-Identifier: MIT
#pragma once
// Reading back the HTML report (--html) as a teacher's eye would: its
// iteration table against the screen's cells, and its two SVG charts
// against that table: one polyline per branch, a point per row that has
// the value, each point mapping back through its chart's axis to the
// table's text within half a pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/table_lines.h"
#include "e2e/harness/term_screen.h"

namespace magcircuit::e2e {

// The text between `open` (from `from` on) and `close`; npos-safe.
inline std::string between(std::string_view text, std::string_view open, std::string_view close,
                           std::size_t from = 0) {
  const std::size_t start = text.find(open, from);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find(close, start + open.size());
  if (end == std::string_view::npos) return {};
  return std::string(text.substr(start + open.size(), end - start - open.size()));
}

inline std::string unescaped(std::string text) {
  for (const auto& [entity, plain] : {std::pair{"&gt;", ">"}, std::pair{"&lt;", "<"},
                                      std::pair{"&quot;", "\""}, std::pair{"&amp;", "&"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, std::string_view(entity).size(), plain);
    }
  }
  return text;
}

using TableCells = std::vector<std::vector<std::string>>;

// The data rows of the first iteration table: the texts of their <td>
// cells, the mark beside the result row left out.
inline TableCells htmlTableRows(std::string_view html) {
  const std::string table = between(html, "<table class=\"iteration\">", "</table>");
  TableCells rows;
  for (std::size_t at = table.find("<tr"); at != std::string::npos;
       at = table.find("<tr", at + 1)) {
    const std::string row = between(table, ">", "</tr>", at);
    std::vector<std::string> cells;
    for (std::size_t c = row.find("<td>"); c != std::string::npos; c = row.find("<td>", c + 1)) {
      cells.push_back(unescaped(between(row, "<td>", "</td>", c)));
    }
    if (!cells.empty()) rows.push_back(cells);
  }
  return rows;
}

inline std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The screen's cells of table row n in the order of the HTML table's
// columns: number, Um and flux of each branch, the three errors.
inline std::vector<std::string> screenTableRow(const TermScreen& screen, int n) {
  const int row = tableScreenRow(n);
  std::vector<std::string> cells = {trimmed(screen.rowText(row, 3, 7))};
  for (int i = 1; i <= 3; ++i) {
    cells.push_back(trimmed(screen.rowText(row, voltageCol(i) - 1, voltageCol(i) + 5)));
    cells.push_back(trimmed(screen.rowText(row, fluxCol(i) - 1, fluxCol(i) + 6)));
  }
  for (int i = 1; i <= 3; ++i)
    cells.push_back(trimmed(screen.rowText(row, errorCol(i), errorCol(i) + 4)));
  return cells;
}

// A chart's plot: its axis and each branch's points.
struct ChartPlot {
  bool logarithmic = false;
  double valueBottom = 0, valueTop = 0, yBottom = 0, yTop = 0;
  std::vector<std::vector<std::pair<double, double>>> branches;  // index 0..2

  double valueAt(double y) const {
    const double share = (yBottom - y) / (yBottom - yTop);
    if (!logarithmic) return valueBottom + share * (valueTop - valueBottom);
    const double low = std::log10(valueBottom);
    return std::pow(10.0, low + share * (std::log10(valueTop) - low));
  }
};

inline double attribute(std::string_view element, std::string_view name) {
  return std::strtod(between(element, std::string(name) + "=\"", "\"").c_str(), nullptr);
}

inline std::optional<ChartPlot> chartPlot(std::string_view html, std::string_view kind) {
  const std::string svg = between(html, "data-chart=\"" + std::string(kind) + "\"", "</svg>");
  if (svg.empty()) return std::nullopt;
  ChartPlot plot;
  const std::string g = between(svg, "<g class=\"plot\"", ">");
  plot.logarithmic = between(g, "data-scale=\"", "\"") == "log";
  plot.valueBottom = attribute(g, "data-value-bottom");
  plot.valueTop = attribute(g, "data-value-top");
  plot.yBottom = attribute(g, "data-y-bottom");
  plot.yTop = attribute(g, "data-y-top");
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
       at = svg.find("<polyline", at + 1)) {
    const std::string points = between(svg, "points=\"", "\"", at);
    std::vector<std::pair<double, double>> branch;
    for (const char* p = points.c_str(); *p != '\0';) {
      char* end = nullptr;
      const double x = std::strtod(p, &end);
      const double y = std::strtod(end + 1, &end);
      branch.emplace_back(x, y);
      p = end;
      while (*p == ' ') ++p;
    }
    plot.branches.push_back(branch);
  }
  return plot;
}

// Whether a value between those of y - 0.5 and y + 0.5 shows as the cell's
// text: a number rounded to its last digit, or ">99" for anything above 99.
inline bool mapsToTheCell(const ChartPlot& plot, double y, const std::string& cell) {
  const double high = plot.valueAt(y - 0.5);
  const double low = plot.valueAt(y + 0.5);
  if (cell == ">99") return high >= 99;
  const std::size_t point = cell.find('.');
  const double unit = point == std::string::npos
                          ? 1
                          : std::pow(10.0, -static_cast<double>(cell.size() - point - 1));
  const double value = std::strtod(cell.c_str(), nullptr);
  // On the logarithmic axis an error shown as 0 may lie anywhere below 0.5.
  return high >= value - unit / 2 && low <= value + unit / 2;
}

// Table rows 1..last as the screen shows them now.
inline TableCells screenTableRows(const TermScreen& screen, int last) {
  TableCells rows;
  for (int n = 1; n <= last; ++n) rows.push_back(screenTableRow(screen, n));
  return rows;
}

// The HTML report's table is the screen's, and its charts follow the table.
inline void expectHtmlShowsTheTable(const std::string& html, const TableCells& screenRows) {
  const TableCells rows = htmlTableRows(html);
  ASSERT_EQ(rows, screenRows) << html;
  const auto last = static_cast<int>(rows.size());
  struct Chart {
    const char* kind;
    int firstColumn;  // of the value in the table's cells, for branch 1
    int columnStep;
    int firstRow;  // the first table row with the value
  };
  for (const Chart& chart : {Chart{"voltage", 1, 2, 1}, Chart{"error", 7, 1, 2}}) {
    SCOPED_TRACE(chart.kind);
    const std::optional<ChartPlot> plot = chartPlot(html, chart.kind);
    ASSERT_TRUE(plot) << html;
    ASSERT_EQ(plot->branches.size(), 3u);
    for (std::size_t b = 0; b < 3; ++b) {
      const auto& points = plot->branches[b];
      ASSERT_EQ(points.size(), static_cast<std::size_t>(last - chart.firstRow + 1));
      for (std::size_t k = 0; k < points.size(); ++k) {
        const auto& row = rows[k + static_cast<std::size_t>(chart.firstRow - 1)];
        const std::string& cell =
            row[static_cast<std::size_t>(chart.firstColumn) + b * chart.columnStep];
        EXPECT_TRUE(mapsToTheCell(*plot, points[k].second, cell))
            << "branch " << b + 1 << " point " << k + 1 << " at y " << points[k].second
            << " maps to " << plot->valueAt(points[k].second) << ", the table shows " << cell;
      }
    }
  }
}

}  // namespace magcircuit::e2e
