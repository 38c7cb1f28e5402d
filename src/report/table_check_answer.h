// SPDX-License-Identifier: MIT
#pragma once
// magcircuit --check FILE: the answer to a teacher who asks whether a table
// of values follows the program's arithmetic. Needs no terminal.
#include <cstdio>
#include <string>

#include "report/table_check.h"

namespace magcircuit {

// In the user's language: how a calculation went ("ended by Space"), the
// first cell that does not follow, why a file cannot be read as a table.
std::string howItWent(const CheckedCalculation& calculation);
std::string disagreementText(const Disagreement& disagreement);
std::string readFailureText(const ReadFailure& failure);
// For a result row of an earlier version that held a flux typed after the
// last complete row: "; the result row's Ф/1000 1 is ...", else empty.
std::string typedInResultRow(const CheckedCalculation& calculation);

// The answer in the user's language: one line per calculation on `out`
// (exit status 0 when all are consistent, else 1), or why the file cannot
// be read on `err` (exit status 2).
struct CheckAnswer {
  int status = 0;
  std::string out;
  std::string err;
};
CheckAnswer answerForTable(const std::string& path, const TableCheck& check);

// Reads the file at `path` (UTF-8), checks it and writes the answer.
// Returns the exit status.
int answerTableCheck(const std::string& path, std::FILE* out, std::FILE* err);

}  // namespace magcircuit
