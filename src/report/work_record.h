// SPDX-License-Identifier: MIT
#pragma once
// The record of the student's work in plain text: the tables as the screen
// showed them, without colours, UTF-8. Every backend prints it after it has
// given the terminal back.
#include <string>

#include "core/run_log.h"

namespace magcircuit {

// One calculation: its input table, a blank line, its iteration table (the
// rows reached so far) and its end message; one "\n" after every line.
std::string calculationRecord(const CalculationLog& calculation);

// The work of the calculation on the screen; empty when the input table of
// the calculation on the screen was not yet complete.
std::string workOnScreen(const RunLog& log);

// What the end of the program leaves: the student's name when one was given
// and a blank line, the work on the screen, a blank line, the credit line.
std::string endRecord(const RunLog& log);

}  // namespace magcircuit
