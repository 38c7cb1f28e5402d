// SPDX-License-Identifier: MIT
// Which format each number of the iteration table gets.
#include "circuit/cell_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace magcircuit {
namespace {

struct TextCase {
  std::function<std::string(float)> render;
  const char* what;
  float value;
  std::string_view expected;
};

void expectTexts(std::span<const TextCase> cases) {
  for (const TextCase& c : cases) {
    EXPECT_EQ(c.render(c.value), c.expected) << c.what << " " << c.value;
  }
}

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
  expectTexts(cases);
}

// At each limit of a cell's formats: a value that rounding carries up to the
// limit is shown in the next format as the rounded value would be; a carry
// that still fits its own field keeps it; a value too big for every format of
// its cell overruns it. Expected texts from tests/circuit/tools/reference_calc.py.
TEST(CellTexts, ValueRoundedUpToALimitTakesTheNextFormat) {
  const TextCase cases[] = {
      {shownVoltageText, "shown", 9.9996f, "10.000"},  // the carry's digit fits
      {shownVoltageText, "shown", -9.9994f, "-9.999"},
      {shownVoltageText, "shown", -9.9995f, "   -10"},
      {shownVoltageText, "shown", -9.9996f, "   -10"},
      {shownVoltageText, "shown", -9.99999428f, "   -10"},
      {shownVoltageText, "shown", 999999.4f, "999999"},
      {shownVoltageText, "shown", 999999.5f, "%999999.5 "},
      {shownVoltageText, "shown", -99999.4f, "-99999"},
      {shownVoltageText, "shown", -99999.5f, "%-99999.5 "},
      {resultVoltageText, "result", 9.9996f, "10.000"},
      {resultVoltageText, "result", -9.9994f, "-9.999"},
      {resultVoltageText, "result", -9.9996f, "-10.00"},
      {resultVoltageText, "result", -9.99999428f, "-10.00"},
      {resultVoltageText, "result", 99.995f, "100.00"},
      {resultVoltageText, "result", -99.994f, "-99.99"},
      {resultVoltageText, "result", -99.995f, "-100.0"},
      {resultVoltageText, "result", 999.96f, "1000.0"},
      {resultVoltageText, "result", -999.94f, "-999.9"},
      {resultVoltageText, "result", -999.96f, "-1000"},
      {resultVoltageText, "result", -9999.4f, "-9999"},
      {resultVoltageText, "result", -9999.6f, "%-9999.599609375 "},
      {resultVoltageText, "result", 99999.4f, "99999"},
      {resultVoltageText, "result", 99999.6f, "%99999.6015625 "},
      {resultFluxText, "flux", 0.009996f, "10.00"},
      {resultFluxText, "flux", -0.009994f, "-9.99"},
      {resultFluxText, "flux", -0.009996f, "-10.0"},
      {resultFluxText, "flux", -0.0099999f, "-10.0"},
      {resultFluxText, "flux", 0.9999f, "999.9"},
      {resultFluxText, "flux", 0.99996f, "%999.9600052833557 "},
      {resultFluxText, "flux", -0.09994f, "-99.9"},
      {resultFluxText, "flux", -0.09996f, "%-99.95999932289124 "},
  };
  expectTexts(cases);
}

TEST(CellTexts, RowNumberHasOnePlace) {
  EXPECT_EQ(rowNumberText(2), "2");
  EXPECT_EQ(rowNumberText(8), "8");
}

}  // namespace
}  // namespace magcircuit
