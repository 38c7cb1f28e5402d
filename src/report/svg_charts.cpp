// SPDX-License-Identifier: MIT
#include "report/svg_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "report/calculation_result.h"

namespace magcircuit {
namespace {

// The picture's size and the plot area inside it, in SVG units (pixels).
constexpr double kWidth = 640;
constexpr double kHeight = 260;
constexpr double kLeft = 90;
constexpr double kRight = 610;
constexpr double kTop = 12;
constexpr double kBottom = 190;
// Every text of a chart. A report prints its charts 120 mm wide, 640 units:
// 16 units are 8.5 pt there, beside the tables' 9 pt.
constexpr std::string_view kFontSize = "16";

// How each branch is drawn: a dash pattern and a marker shape of its own,
// and a colour that is only an aid.
struct BranchStyle {
  std::string_view colour;
  std::string_view dash;    // stroke-dasharray; empty for a solid line
  std::string_view marker;  // circle, square, triangle
  std::string_view name;
};
constexpr std::array<BranchStyle, 4> kBranches = {{
    {},
    {"#1f3f8f", "", "circle", "ветвь 1"},
    {"#a0301f", "8 4", "square", "ветвь 2"},
    {"#1f7f3f", "2 3", "triangle", "ветвь 3"},
}};

std::string number(double value) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%.2f", value);
  return std::string(text, static_cast<std::size_t>(n));
}

std::string label(double value) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%g", value);
  return std::string(text, static_cast<std::size_t>(n));
}

// A tick's label in fixed notation with the decimals its step needs
// ("0.01", "1000000"), never an exponent.
std::string tickLabel(double value, double step) {
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  char text[400];
  const int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return std::string(text, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof text} - 1)));
}

// The vertical axis: values from `bottom` to `top`, linear or logarithmic.
struct Axis {
  bool logarithmic = false;
  double bottom = 0;
  double top = 1;
  std::vector<double> ticks;
  double step = 1;  // linear: between ticks

  std::string labelOf(double tick) const { return tickLabel(tick, logarithmic ? tick : step); }

  double y(double value) const {
    const double low = logarithmic ? std::log10(bottom) : bottom;
    const double high = logarithmic ? std::log10(top) : top;
    const double v = logarithmic ? std::log10(std::max(value, bottom)) : value;
    return kBottom - (v - low) / (high - low) * (kBottom - kTop);
  }
};

// 1, 2 or 5 times a power of ten: about five steps over the range.
double niceStep(double range) {
  const double rough = range / 5;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= rough) return m * power;
  }
  return 10 * power;
}

Axis linearAxis(double low, double high) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (high - low == 0) high = 1;
  const double step = niceStep(high - low);
  Axis axis;
  axis.step = step;
  axis.bottom = std::floor(low / step) * step;
  axis.top = std::ceil(high / step) * step;
  for (double t = axis.bottom; t <= axis.top + step / 2; t += step) {
    axis.ticks.push_back(std::fabs(t) < step / 1e6 ? 0 : t);
  }
  return axis;
}

// Decades from below the smallest error above 0 to above the largest; an
// error of 0 is drawn at the floor.
Axis logAxis(double smallestPositive, double largest) {
  int low = smallestPositive > 0 ? static_cast<int>(std::floor(std::log10(smallestPositive))) : -1;
  low = std::min(low, -1);
  int high = largest > 0 ? static_cast<int>(std::ceil(std::log10(largest))) : 1;
  // At least two decades, and up to 10 % at least, so the 5 % level shows.
  high = std::max({high, low + 2, 1});
  Axis axis;
  axis.logarithmic = true;
  axis.bottom = std::pow(10.0, low);
  axis.top = std::pow(10.0, high);
  for (int k = low; k <= high; ++k) axis.ticks.push_back(std::pow(10.0, k));
  return axis;
}

double xOf(std::size_t k, std::size_t count) {
  if (count < 2) return (kLeft + kRight) / 2;
  return kLeft + static_cast<double>(k) * (kRight - kLeft) / static_cast<double>(count - 1);
}

std::string markerAt(std::string_view shape, double x, double y, std::string_view colour,
                     bool hollow) {
  const std::string fill = hollow ? "white" : std::string(colour);
  const std::string paint =
      " fill=\"" + fill + "\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.5\"";
  if (shape == "circle") {
    return "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"4\"" + paint + "/>";
  }
  if (shape == "square") {
    return "<rect x=\"" + number(x - 4) + "\" y=\"" + number(y - 4) +
           "\" width=\"8\" height=\"8\"" + paint + "/>";
  }
  return "<polygon points=\"" + number(x) + "," + number(y - 5) + " " + number(x - 5) + "," +
         number(y + 4) + " " + number(x + 5) + "," + number(y + 4) + "\"" + paint + "/>";
}

std::string lineStyle(const BranchStyle& style) {
  std::string text =
      " fill=\"none\" stroke=\"" + std::string(style.colour) + "\" stroke-width=\"2\"";
  if (!style.dash.empty()) text += " stroke-dasharray=\"" + std::string(style.dash) + "\"";
  return text;
}

// The axes with their ticks, labels and units, and the plot's mapping for
// whoever reads the picture back.
std::string axesOf(const Axis& axis, const std::vector<ChartRow>& rows, std::string_view unit) {
  std::string out =
      "<g class=\"axes\" font-size=\"" + std::string(kFontSize) + "\" font-family=\"sans-serif\">";
  out += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(kBottom) + "\" x2=\"" +
         number(kRight) + "\" y2=\"" + number(kBottom) + "\" stroke=\"black\"/>";
  out += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(kTop) + "\" x2=\"" + number(kLeft) +
         "\" y2=\"" + number(kBottom) + "\" stroke=\"black\"/>";
  for (double tick : axis.ticks) {
    const double y = axis.y(tick);
    out += "<line x1=\"" + number(kLeft - 4) + "\" y1=\"" + number(y) + "\" x2=\"" +
           number(kRight) + "\" y2=\"" + number(y) + "\" stroke=\"#ccc\" stroke-width=\"0.5\"/>";
    out += "<text x=\"" + number(kLeft - 7) + "\" y=\"" + number(y + 5) +
           "\" text-anchor=\"end\">" + axis.labelOf(tick) + "</text>";
  }
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const double x = xOf(k, rows.size());
    out += "<line x1=\"" + number(x) + "\" y1=\"" + number(kBottom) + "\" x2=\"" + number(x) +
           "\" y2=\"" + number(kBottom + 4) + "\" stroke=\"black\"/>";
    out += "<text x=\"" + number(x) + "\" y=\"" + number(kBottom + 20) +
           "\" text-anchor=\"middle\">" + std::to_string(rows[k].number) + "</text>";
  }
  out += "<text x=\"" + number((kLeft + kRight) / 2) + "\" y=\"" + number(kBottom + 42) +
         "\" text-anchor=\"middle\">строка таблицы</text>";
  out += "<text x=\"18\" y=\"" + number((kTop + kBottom) / 2) +
         "\" text-anchor=\"middle\" transform=\"rotate(-90 18 " + number((kTop + kBottom) / 2) +
         ")\">" + std::string(unit) + "</text>";
  out += "</g>";
  return out;
}

std::string legendOf(bool zeroMarker) {
  std::string out = "<g class=\"legend\" font-size=\"" + std::string(kFontSize) +
                    "\" font-family=\"sans-serif\">";
  double x = kLeft - 60;
  const double y = kHeight - 10;
  for (std::size_t i = 1; i <= 3; ++i) {
    const BranchStyle& style = kBranches[i];
    out += "<line x1=\"" + number(x) + "\" y1=\"" + number(y) + "\" x2=\"" + number(x + 36) +
           "\" y2=\"" + number(y) + "\"" + lineStyle(style) + "/>";
    out += markerAt(style.marker, x + 18, y, style.colour, false);
    out += "<text x=\"" + number(x + 42) + "\" y=\"" + number(y + 5) + "\">" +
           std::string(style.name) + "</text>";
    x += 125;
  }
  if (zeroMarker) {
    out += markerAt("circle", x + 18, y, "black", true);
    out += "<text x=\"" + number(x + 28) + "\" y=\"" + number(y + 5) +
           "\">0 % (нижняя граница)</text>";
  }
  out += "</g>";
  return out;
}

// The value of a branch in a row, none where the row has none.
using ValueOf = std::optional<double> (*)(const ChartRow& row, std::size_t branch);

// A dashed level across the plot, named at its right end ("5 %").
std::string levelOf(const Axis& axis, double value, std::string_view name) {
  const double y = axis.y(value);
  return "<g class=\"criterion\" data-value=\"" + label(value) + "\" font-size=\"" +
         std::string(kFontSize) + "\" font-family=\"sans-serif\"><line x1=\"" + number(kLeft) +
         "\" y1=\"" + number(y) + "\" x2=\"" + number(kRight) + "\" y2=\"" + number(y) +
         "\" stroke=\"black\" stroke-width=\"1\" stroke-dasharray=\"6 3\"/><text x=\"" +
         number(kRight - 4) + "\" y=\"" + number(y - 5) + "\" text-anchor=\"end\">" +
         std::string(name) + "</text></g>";
}

std::string chartOf(std::string_view kind, std::string_view title, std::string_view unit,
                    const Axis& axis, const std::vector<ChartRow>& rows, ValueOf valueOf,
                    std::string_view extra = {}) {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" data-chart=\"" +
                    std::string(kind) + "\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(kHeight) + "\" width=\"" + number(kWidth) + "\" height=\"" +
                    number(kHeight) + "\" role=\"img\"><title>" + std::string(title) + "</title>";
  out += axesOf(axis, rows, unit);
  out += extra;
  bool anyZero = false;
  std::string markers;
  out += "<g class=\"plot\" data-scale=\"" + std::string(axis.logarithmic ? "log" : "linear") +
         "\" data-value-bottom=\"" + label(axis.bottom) + "\" data-value-top=\"" + label(axis.top) +
         "\" data-y-bottom=\"" + number(kBottom) + "\" data-y-top=\"" + number(kTop) + "\">";
  for (std::size_t i = 1; i <= 3; ++i) {
    const BranchStyle& style = kBranches[i];
    std::string points;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const std::optional<double> value = valueOf(rows[k], i);
      if (!value) continue;
      const double x = xOf(k, rows.size());
      const double y = axis.y(*value);
      if (!points.empty()) points += ' ';
      points += number(x) + "," + number(y);
      const bool zero = axis.logarithmic && *value <= 0;
      anyZero = anyZero || zero;
      markers += zero ? markerAt("circle", x, y, "black", true)
                      : markerAt(style.marker, x, y, style.colour, false);
    }
    out += "<polyline class=\"branch\" data-branch=\"" + std::to_string(i) + "\" points=\"" +
           points + "\"" + lineStyle(style) + "/>";
  }
  out += markers + "</g>";
  out += legendOf(anyZero);
  out += "</svg>";
  return out;
}

std::optional<double> voltageOf(const ChartRow& row, std::size_t branch) {
  return row.voltage[branch];
}

std::optional<double> errorOf(const ChartRow& row, std::size_t branch) {
  if (!row.error[branch]) return std::nullopt;
  return std::fabs(*row.error[branch]);
}

}  // namespace

std::vector<ChartRow> chartRows(const CalculationLog& calculation) {
  std::vector<ChartRow> rows;
  for (const TableRowValues& logged : calculation.rows) {
    const bool result = calculation.resultRow && calculation.resultRow->number == logged.number;
    const TableRowValues& shown = result ? *calculation.resultRow : logged;
    ChartRow row;
    row.number = shown.number;
    for (std::size_t i = 1; i <= 3; ++i) {
      row.voltage[i] = shown.branches[i].voltage;
      if (shown.number > 1) row.error[i] = shown.branches[i].error;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string voltageChart(const std::vector<ChartRow>& rows) {
  if (rows.empty()) return {};
  double low = 0;
  double high = 0;
  for (const ChartRow& row : rows) {
    for (std::size_t i = 1; i <= 3; ++i) {
      low = std::min(low, static_cast<double>(row.voltage[i]));
      high = std::max(high, static_cast<double>(row.voltage[i]));
    }
  }
  return chartOf("voltage", "Магнитные напряжения ветвей Um по строкам таблицы", "Um, А",
                 linearAxis(low, high), rows, voltageOf);
}

std::string errorChart(const std::vector<ChartRow>& rows) {
  double smallest = 0;
  double largest = 0;
  bool any = false;
  for (const ChartRow& row : rows) {
    for (std::size_t i = 1; i <= 3; ++i) {
      const std::optional<double> e = errorOf(row, i);
      if (!e) continue;
      any = true;
      if (*e > 0 && (smallest == 0 || *e < smallest)) smallest = *e;
      largest = std::max(largest, *e);
    }
  }
  if (!any) return {};
  const Axis axis = logAxis(smallest, largest);
  return chartOf("error", "Погрешности ветвей |δ| по строкам таблицы (логарифмическая шкала)",
                 "|δ|, %", axis, rows, errorOf,
                 levelOf(axis, kCriterionPercent, "5 % (критерий окончания)"));
}

}  // namespace magcircuit
