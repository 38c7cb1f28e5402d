// SPDX-License-Identifier: MIT
#include "entry/numformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

namespace magcircuit {
namespace {

struct FormatCase {
  std::string_view format;
  double value;
  std::string_view expected;
};

void expectAll(const FormatCase* begin, const FormatCase* end) {
  for (const FormatCase* c = begin; c != end; ++c) {
    EXPECT_EQ(NUMFORMAT(c->value, c->format), c->expected)
        << "format \"" << c->format << "\" value " << std::hexfloat << c->value;
  }
}

// Values are the single-precision numbers nearest to the written decimals;
// the table's formats are the ones the iteration table uses.
TEST(NumFormat, TableFormatsOnSinglePrecisionValues) {
  const FormatCase cases[] = {
      {"#", 2.0f, "2"},
      {"#", 0.4f, "0"},
      {"#", 0.6f, "1"},
      {"#", 9.5f, "%9.5 "},
      {"###", 0.0f, "  0"},
      {"###", 2.5f, "  3"},
      {"###", 3.5f, "  4"},
      {"###", -4.5f, " -5"},
      {"###", 12.49f, " 12"},
      {"###", 99.0f, " 99"},
      {"###", -99.0f, "-99"},
      {"#####", 1234.5f, " 1235"},
      {"#####", 99999.4f, "99999"},
      {"#####", -9999.0f, "-9999"},
      {"#####", 100000.0f, "%100000 "},
      {"#####", -12345.0f, "%-12345 "},
      {"#####", 2.5e20f, "%2.500000050102193E+020 "},
      {"######", 12.5f, "    13"},
      {"######", 999999.0f, "999999"},
      {"######", -99999.0f, "-99999"},
      {"######", -123456.0f, "%-123456 "},
      {"##.##", 0.0f, " 0.00"},
      {"##.##", 0.125f, " 0.13"},
      {"##.##", -0.125f, "-0.13"},
      {"##.##", 2.675f, " 2.67"},
      {"##.##", 12.5f, "12.50"},
      {"##.##", -9.875f, "-9.88"},
      {"##.##", 150.0f, "%150 "},
      {"##.##", 99.995f, "%99.99500274658203 "},
      {"##.##", -9.996f, "%-9.996000289916992 "},
      {"###.#", 0.05f, "  0.1"},
      {"###.#", 0.04f, "  0.0"},
      {"###.#", -0.04f, " -0.0"},
      {"###.#", 12.34f, " 12.3"},
      {"###.#", -123.4f, "%-123.4000015258789 "},
      {"##.###", 0.0005f, " 0.001"},
      {"##.###", 1.0005f, " 1.000"},
      {"##.###", -5.5f, "-5.500"},
      {"##.###", 9.9996f, "10.000"},
      {"##.###", -9.9996f, "%-9.999600410461426 "},
      {"###.##", 10.0f, " 10.00"},
      {"###.##", 12.345f, " 12.35"},
      {"###.##", 99.995f, "100.00"},
      {"###.##", -99.995f, "%-99.99500274658203 "},
      {"####.#", 100.0f, " 100.0"},
      {"####.#", 123.45f, " 123.4"},
      {"####.#", 999.96f, "1000.0"},
      {"####.#", -999.96f, "%-999.9600219726562 "},
  };
  expectAll(std::begin(cases), std::end(cases));
}

// Expected texts worked out with Python's decimal module and its correctly
// rounded float formatting.
TEST(NumFormat, DigitStringAndGeneralForm) {
  const FormatCase cases[] = {
      // Whole numbers from 10^16 on take 16 significant digits and exponent form.
      {"######", 1e16, "%1E+016 "},
      {"######", 12345678901234567890.0, "%1.234567890123457E+019 "},
      {"#", 1e300, "%1E+300 "},
      // Whole numbers below 10^16 keep all their digits in plain form.
      {"######", 1234567890123456.0, "%1234567890123456 "},
      {"######", 9999999999999998.0, "%9999999999999998 "},
      // Plain notation from 0.1 on, without a leading zero; exponent below it.
      {"#", -0.1, "%-.1 "},
      {"#", -static_cast<double>(0.1f), "%-.1000000014901161 "},
      {"#", -std::nextafter(0.1, 0.0), "%-9.999999999999999E-002 "},
      {"#", -static_cast<double>(0.099f), "%-9.89999994635582E-002 "},
      {"#", -1e-5, "%-1E-005 "},
      {"#", -static_cast<double>(1e-5f), "%-9.999999747378752E-006 "},
      {"#", -0.4, "%-.4 "},
      {"#", -12.5, "%-12.5 "},
      // An exact 17-digit value ending in 5: the 16th digit rounds to even.
      {"#", -1.0000152587890625, "%-1.000015258789062 "},
      {"#", -1.0000457763671875, "%-1.000045776367188 "},
      // The rounding works on the 16-digit string, so a value just below
      // .125 whose digits round up to .1250000000000000 shows as a half.
      {"##.##", std::nextafter(0.125, 0.0), " 0.13"},
  };
  expectAll(std::begin(cases), std::end(cases));
}

TEST(NumFormat, ZeroSignAndCarry) {
  const double subnormal = std::numeric_limits<double>::denorm_min();
  const FormatCase cases[] = {
      // Zero and subnormals are "0" and never negative.
      {"###.#", -0.0, "  0.0"},
      {"##.##", -1e-310, " 0.00"},
      {"#", subnormal, "0"},
      {"#", -subnormal, "0"},
      // A small negative normal number keeps its sign after rounding to zero.
      {"###", -0.4, " -0"},
      {"###", -0.5f, " -1"},
      // Carries out of the leading digit that no longer fit.
      {"###", 999.5f, "%999.5 "},
      {"#####", 99999.5, "%99999.5 "},
      // Whole numbers shown with decimals get zeros appended.
      {"####.#", 1000.0 * static_cast<double>(0.3f), " 300.0"},
  };
  expectAll(std::begin(cases), std::end(cases));
}

// The field follows whatever format it is given, not only the program's nine.
TEST(NumFormat, OtherFormats) {
  const FormatCase cases[] = {
      {"#.####", 3.14159f, "3.1416"},
      {"##.", 12.0, " 12"},
      {".##", 0.5, "%.5 "},
      {"##.##", 123.45, "%123.45 "},
  };
  expectAll(std::begin(cases), std::end(cases));
}

TEST(NumFormat, NonFiniteValuesComeOutAsOverflow) {
  const double inf = std::numeric_limits<double>::infinity();
  const FormatCase cases[] = {
      {"###.#", inf, "%INF "},
      {"###.#", -inf, "%-INF "},
      {"###.#", std::numeric_limits<double>::quiet_NaN(), "%NAN "},
  };
  expectAll(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace magcircuit
