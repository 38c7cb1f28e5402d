// SPDX-License-Identifier: MIT
#include "report/html_report.h"

#include <optional>
#include <string_view>

#include "circuit/table_lines.h"
#include "report/calculation_result.h"
#include "report/handed_variant.h"
#include "report/html_table_of_values.h"
#include "report/html_text.h"
#include "report/report_format.h"
#include "report/svg_charts.h"
#include "screen/cp866.h"

namespace magcircuit {
namespace {

constexpr std::string_view kStyle =
    "@page{size:A4;margin:15mm}"
    "body{font-family:sans-serif;font-size:10pt;max-width:180mm;margin:0 auto;color:#000}"
    "h1{font-size:14pt}h2{font-size:12pt;margin-top:1.5em}h3{font-size:10pt}"
    "table{border-collapse:collapse;font-family:monospace;font-size:9pt;margin:0.5em 0}"
    "th,td{border:1px solid #444;padding:1px 5px;text-align:right;white-space:nowrap}"
    "th{background:#eee;text-align:center}"
    "tr.result td{background:#ddd;font-weight:bold}"
    "td.mark{border:none;text-align:left}"
    // The status line's letter-spaced texts keep their word gaps.
    "p.end{white-space:pre-wrap;font-family:monospace}"
    "ul.result,ul.variant{padding-left:1.2em}"
    "figure{margin:0.5em 0}svg.chart{width:100%;max-width:170mm;height:auto}"
    "table,figure,ul{break-inside:avoid}"
    // A calculation a page where it fits: the charts print smaller.
    "@media print{section+section{break-before:page}svg.chart{max-width:120mm}}";

std::string escaped(std::string_view text) {
  return htmlEscaped(text);
}

std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The text of screen columns first..last (from 1) of a code page 866 line,
// without the blanks around it.
std::string cellText(const std::string& line, int first, int last) {
  if (static_cast<int>(line.size()) < first) return {};
  return trimmed(utf8(line.substr(static_cast<std::size_t>(first - 1),
                                  static_cast<std::size_t>(last - first + 1))));
}

std::string cell(std::string_view tag, const std::string& text) {
  return "<" + std::string(tag) + ">" + escaped(text) + "</" + std::string(tag) + ">";
}

std::string inputTable(const CalculationLog& calculation) {
  const auto row = static_cast<std::size_t>(kInputEntryRow - kInputTableTop);
  if (calculation.inputLines.size() <= row) return {};
  const std::string& values = calculation.inputLines[row];
  std::string out = "<table class=\"input\"><tr><th></th>";
  for (int i = 1; i <= 3; ++i) out += "<th colspan=\"2\">Ветвь " + std::to_string(i) + "</th>";
  out += "</tr><tr><th></th>";
  for (int i = 1; i <= 3; ++i) out += "<th>IW, А</th><th>Rm0/100000, 1/Гн</th>";
  out += "</tr><tr><th>введено</th>";
  for (int i = 1; i <= 3; ++i) {
    out += cell("td", cellText(values, 15 * i + 1, 15 * i + 7));
    out += cell("td", cellText(values, 15 * i + 9, 15 * i + 14));
  }
  return out + "</tr></table>";
}

// The iteration table's data rows as the screen showed them, the row the
// result comes from marked.
std::string iterationTable(const CalculationLog& calculation, int resultRow,
                           std::string_view resultMark) {
  std::string out =
      "<table class=\"iteration\"><tr><th rowspan=\"2\">N п/п</th><th colspan=\"2\">Ветвь "
      "1</th><th colspan=\"2\">Ветвь 2</th><th colspan=\"2\">Ветвь 3</th><th "
      "colspan=\"3\">Погрешности</th></tr><tr>";
  // The screen's head says Ф/1000 for a flux typed x 1000: its unit is mWb.
  for (int i = 1; i <= 3; ++i) out += "<th>Um, А</th><th>Ф, мВб</th>";
  for (int i = 1; i <= 3; ++i) out += "<th>%</th>";
  out += "</tr>";
  const std::vector<std::string>& lines = calculation.tableLines;
  for (int n = 1; n <= kTableRows; ++n) {
    const auto index = static_cast<std::size_t>(tableScreenRow(n) - kIterationTableTop);
    // The last line is the table's bottom border.
    if (index + 1 >= lines.size()) break;
    const std::string& line = lines[index];
    out += n == resultRow ? "<tr class=\"result\">" : "<tr>";
    out += cell("td", cellText(line, 3, 7));
    for (int i = 1; i <= 3; ++i) {
      out += cell("td", cellText(line, voltageCol(i) - 1, voltageCol(i) + 5));
      out += cell("td", cellText(line, fluxCol(i) - 1, fluxCol(i) + 6));
    }
    for (int i = 1; i <= 3; ++i) out += cell("td", cellText(line, errorCol(i), errorCol(i) + 4));
    if (n == resultRow) out += "<td class=\"mark\">◄ " + std::string(resultMark) + "</td>";
    out += "</tr>";
  }
  return out + "</table>";
}

std::string figure(const std::string& svg, std::string_view caption) {
  if (svg.empty()) return {};
  return "<figure>" + svg + "<figcaption>" + std::string(caption) + "</figcaption></figure>";
}

// What the run's variant says of the calculation: its first statement as
// the heading, the others as a list.
std::string variantPart(const CalculationLog& calculation) {
  const std::vector<std::string> lines = handedVariantStatements(calculation);
  if (lines.empty()) return {};
  std::string out = cell("h3", lines.front()) + "<ul class=\"variant\">";
  for (std::size_t k = 1; k < lines.size(); ++k) out += cell("li", lines[k]);
  return out + "</ul>";
}

std::string section(int number, const CalculationLog& calculation) {
  const std::optional<CalculationResult> result = calculationResult(calculation);
  std::string out = "<section>" + cell("h2", calculationHeading(number, calculation));
  out += "<h3>Исходные данные</h3>" + inputTable(calculation);
  if (!calculation.tableLines.empty()) {
    out += "<h3>Последовательные приближения</h3>";
    out += iterationTable(calculation, result ? result->row : 0,
                          result && result->isResult() ? "итог" : "последние значения");
  }
  if (!calculation.endLine.empty())
    out += "<p class=\"end\">" + escaped(trimmed(utf8(calculation.endLine))) + "</p>";
  if (result) {
    out +=
        result->isResult() ? "<h3>Результат</h3>" : "<h3>Последние значения (результата нет)</h3>";
    out += "<ul class=\"result\">";
    for (const std::string& line : resultStatements(*result)) out += cell("li", line);
    out += "</ul>";
  }
  out += variantPart(calculation);
  return out + calculationCharts(calculation) + "</section>";
}

}  // namespace

std::string calculationCharts(const CalculationLog& calculation) {
  const std::vector<ChartRow> rows = chartRows(calculation);
  return figure(voltageChart(rows), "Рис. 1. Магнитные напряжения ветвей Um по строкам таблицы") +
         figure(errorChart(rows),
                "Рис. 2. Погрешности ветвей |δ| по строкам таблицы, логарифмическая шкала");
}

namespace {

// The table of values goes along in parts (html_table_of_values.h): its
// header here, each calculation's lines in its section, the block of whose
// work it is at the end.
std::string htmlHead(const RunLog& log) {
  return "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
         "<title>magcircuit: расчет магнитной цепи</title><style>" +
         std::string(kStyle) +
         "</style></head><body><h1>Расчет магнитной цепи методом "
         "последовательных приближений</h1>" +
         htmlMetadataBlock(log) + tableOfValuesPart(csvHead(log)) + "\n";
}

std::string htmlSection(int number, const CalculationLog& calculation) {
  std::string out = section(number, calculation);
  const std::string values = tableOfValuesPart(csvLines(number, calculation));
  out.insert(out.size() - std::string_view("</section>").size(), values);
  return out + "\n";
}

std::string htmlTail(const RunLog& log) {
  const std::string none = log.calculations.empty() ? "<p>Расчетов пока нет.</p>\n" : "";
  return none + tableOfValuesPart(csvTail(log)) + "</body></html>\n";
}

}  // namespace

const ReportLayout& htmlLayout() {
  static const ReportLayout layout{htmlHead, htmlSection, htmlTail};
  return layout;
}

std::string htmlText(const RunLog& log) {
  return wholeText(htmlLayout(), log);
}

}  // namespace magcircuit
