// SPDX-License-Identifier: MIT
// The charts' axes: an error of 0 on the logarithmic axis sits at its floor
// with a marker of its own; errors above 0 and every voltage lie inside the
// plot where their axis puts them.
#include <gtest/gtest.h>

#include <string>

#include "report/svg_charts.h"

namespace magcircuit {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string pointsOf(const std::string& svg, int branch) {
  const std::string open = "data-branch=\"" + std::to_string(branch) + "\" points=\"";
  const std::size_t start = svg.find(open) + open.size();
  return svg.substr(start, svg.find('"', start) - start);
}

std::vector<ChartRow> rowsWith(std::initializer_list<std::array<float, 3>> errors) {
  std::vector<ChartRow> rows;
  ChartRow first;
  first.number = 1;
  first.voltage = {0, 200, 50, -150};
  rows.push_back(first);
  for (const auto& e : errors) {
    ChartRow row = first;
    row.number = static_cast<int>(rows.size()) + 1;
    for (std::size_t i = 1; i <= 3; ++i) row.error[i] = e[i - 1];
    rows.push_back(row);
  }
  return rows;
}

TEST(ErrorChart, AZeroErrorSitsAtTheFloorWithItsOwnMarker) {
  const std::string svg = errorChart(rowsWith({{26, 44, 9}, {0, 0.5f, 999}}));
  // The floor decade lies below the smallest error above 0: 0.1 %.
  EXPECT_NE(svg.find("data-scale=\"log\" data-value-bottom=\"0.1\" data-value-top=\"1000\""),
            std::string::npos)
      << svg;
  // Branch 1's second point is at the plot's bottom edge, y = 190.
  // Rows 2 and 3 of three; 26 % is log(260) / 4 of the way up the plot.
  EXPECT_EQ(pointsOf(svg, 1), "350.00,82.53 610.00,190.00");
  EXPECT_EQ(count(svg, "fill=\"white\""), 2u) << "the zero's marker and its legend entry";
  EXPECT_NE(svg.find("0 % (нижняя граница)"), std::string::npos);
  // Without a zero there is neither.
  const std::string noZero = errorChart(rowsWith({{26, 44, 9}, {3, 2, 1}}));
  EXPECT_EQ(count(noZero, "fill=\"white\""), 0u);
}

// The y of the criterion's dashed level.
std::string criterionY(const std::string& svg) {
  const std::string open = "<g class=\"criterion\"";
  const std::size_t group = svg.find(open);
  if (group == std::string::npos) return {};
  const std::size_t y1 = svg.find("y1=\"", group) + 4;
  return svg.substr(y1, svg.find('"', y1) - y1);
}

TEST(ErrorChart, ShowsTheFivePercentLevelOnEveryScale) {
  struct LevelCase {
    std::initializer_list<std::array<float, 3>> errors;
    const char* y;  // 190 - (log 5 - log bottom) / decades x 178
  };
  const LevelCase cases[] = {
      // 0.1 % to 1000 %: four decades.
      {{{26, 44, 9}, {0, 0.5f, 999}}, "114.40"},
      // Errors all below 0.1 %: 0.01 % to 10 %, not to 1 % without the level.
      {{{0.02f, 0.03f, 0.05f}}, "29.86"},
      // 0.1 % to 1000000 %: seven decades.
      {{{250000, 1, 1}}, "146.80"},
  };
  for (const LevelCase& c : cases) {
    const std::string svg = errorChart(rowsWith(c.errors));
    EXPECT_EQ(criterionY(svg), c.y) << svg;
    EXPECT_NE(svg.find("5 % (критерий окончания)"), std::string::npos);
    // The texts in fixed notation.
    for (std::size_t at = svg.find("</text>"); at != std::string::npos;
         at = svg.find("</text>", at + 1)) {
      const std::string text = svg.substr(svg.rfind('>', at) + 1, at - svg.rfind('>', at) - 1);
      EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    }
  }
  EXPECT_EQ(criterionY(voltageChart(rowsWith({{1, 1, 1}}))), "") << "only the errors have it";
}

TEST(VoltageChart, TheAxisTakesInEveryVoltageAndZero) {
  const std::string svg = voltageChart(rowsWith({{1, 1, 1}}));
  EXPECT_NE(svg.find("data-scale=\"linear\" data-value-bottom=\"-200\" data-value-top=\"200\""),
            std::string::npos)
      << svg;
  // 200 at the top, -150 one eighth above the bottom.
  EXPECT_EQ(pointsOf(svg, 1), "90.00,12.00 610.00,12.00");
  EXPECT_EQ(pointsOf(svg, 3), "90.00,167.75 610.00,167.75");
  // Dash and marker shape tell the branches apart.
  EXPECT_EQ(count(svg, "stroke-dasharray=\"8 4\""), 2u) << "branch 2's line and legend";
  EXPECT_EQ(count(svg, "stroke-dasharray=\"2 3\""), 2u) << "branch 3's line and legend";
  EXPECT_EQ(count(svg, "<circle"), 3u);
  EXPECT_EQ(count(svg, "<rect"), 3u);
  EXPECT_EQ(count(svg, "<polygon"), 3u);
  EXPECT_EQ(errorChart(rowsWith({})), "") << "row 1 has no errors to draw";
}

}  // namespace
}  // namespace magcircuit
