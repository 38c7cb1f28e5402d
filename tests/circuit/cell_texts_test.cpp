// Which format each number of the iteration table gets.
#include "circuit/cell_texts.h"

#include <gtest/gtest.h>

#include <functional>

namespace magcircuit {
namespace {

struct TextCase {
  std::function<std::string(float)> render;
  const char* what;
  float value;
  std::string_view expected;
};

TEST(CellTexts, FormatFollowsTheSizeOfTheValue) {
  const TextCase cases[] = {
      // Voltages shown in a row: three decimals below 10, whole from 10 on.
      {shownVoltageText, "shown", 9.5f, " 9.500"},
      {shownVoltageText, "shown", -9.5f, "-9.500"},
      {shownVoltageText, "shown", 10.0f, "    10"},
      {shownVoltageText, "shown", -10.0f, "   -10"},
      {shownVoltageText, "shown", 0.0f, " 0.000"},
      {shownVoltageText, "shown", -0.0f, " 0.000"},
      {shownVoltageText, "shown", 12345.6f, " 12346"},
      // Voltages of the result row.
      {resultVoltageText, "result", 9.99f, " 9.990"},
      {resultVoltageText, "result", 10.0f, " 10.00"},
      {resultVoltageText, "result", -99.5f, "-99.50"},
      {resultVoltageText, "result", 999.9f, " 999.9"},
      {resultVoltageText, "result", -100.0f, "-100.0"},
      {resultVoltageText, "result", 1000.0f, " 1000"},
      {resultVoltageText, "result", -1234.0f, "-1234"},
      // Fluxes of the result row, in webers, shown x 1000.
      {resultFluxText, "flux", 0.005f, " 5.00"},
      {resultFluxText, "flux", 0.00999f, " 9.99"},
      {resultFluxText, "flux", -0.00125f, "-1.25"},
      {resultFluxText, "flux", 0.15f, "150.0"},
      {resultFluxText, "flux", 0.0f, " 0.00"},
      // Errors in percent.
      {errorText, "error", 0.0f, "  0"},
      {errorText, "error", 4.5f, "  5"},
      {errorText, "error", 99.0f, " 99"},
      {errorText, "error", 99.2f, " >99 "},
      {errorText, "error", 999.0f, " >99 "},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(c.render(c.value), c.expected) << c.what << " " << c.value;
  }
}

TEST(CellTexts, RowNumberHasOnePlace) {
  EXPECT_EQ(rowNumberText(2), "2");
  EXPECT_EQ(rowNumberText(8), "8");
}

}  // namespace
}  // namespace magcircuit
