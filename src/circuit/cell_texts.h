// SPDX-License-Identifier: MIT
#pragma once
// The texts of the iteration table's number cells: which format a value gets.
// The voltage and flux cells choose by the value's size; a value that rounding
// carries up to the next size (-9.9999 as -10.000) takes the next size's
// format, so only a value too big for every format overruns its cell.
#include <string>

namespace magcircuit {

// The table row's number, one place.
std::string rowNumberText(int n);
// A voltage shown for the student to read the flux: three decimals below 10,
// a whole number from 10 on.
std::string shownVoltageText(float voltage);
// The same as the number a student reads there.
double shownVoltageValue(float voltage);
// A voltage of the result row: as many decimals as its size leaves room for.
std::string resultVoltageText(float voltage);
// A flux of the result row, given in webers and shown x 1000.
std::string resultFluxText(float flux);
// An error in percent: a whole number up to 99, " >99 " above.
std::string errorText(float error);

}  // namespace magcircuit
