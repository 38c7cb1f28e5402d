// SPDX-License-Identifier: MIT
#pragma once
// The columns of the table of values, in the order its header names them:
// the writer fills them and the checker reads them by these numbers alone.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace magcircuit::csv {

inline constexpr std::size_t kCalculationColumn = 0;
inline constexpr std::size_t kStateColumn = 1;
inline constexpr std::size_t kRowColumn = 2;

// Branch i (1..3): its MMF and its gap, then its voltage and its flux.
constexpr std::size_t mmfColumn(int i) {
  return kRowColumn + 1 + 2 * static_cast<std::size_t>(i - 1);
}
constexpr std::size_t gapColumn(int i) {
  return mmfColumn(i) + 1;
}
inline constexpr std::size_t kFirstInputColumn = mmfColumn(1);
constexpr std::size_t voltageColumn(int i) {
  return gapColumn(3) + 1 + 2 * static_cast<std::size_t>(i - 1);
}
constexpr std::size_t fluxColumn(int i) {
  return voltageColumn(i) + 1;
}
constexpr std::size_t errorColumn(int i) {
  return fluxColumn(3) + static_cast<std::size_t>(i);
}
inline constexpr std::size_t kEndColumn = errorColumn(3) + 1;
inline constexpr std::size_t kColumns = kEndColumn + 1;

// The header's names, one per column.
std::vector<std::string> columnNames();

// The block under the table that says whose work it is (table_metadata.h):
// one name and its value a line.
inline constexpr std::string_view kStudentEntry = "студент";
inline constexpr std::string_view kVariantEntry = "вариант";
inline constexpr std::string_view kVersionEntry = "версия";
inline constexpr std::string_view kDateEntry = "дата";

// The summary of a class's check (--summary): one line per calculation.
enum class SummaryColumn {
  File,
  Student,
  Calculation,
  FirstInput,  // then IW and Rm0/100000 of branches 1..3, six in all
  End = FirstInput + 6,
  Criterion,
  LargestError,
  ResultRow,
  NodeVoltage,
  FirstFlux,  // then the fluxes of branches 2 and 3
  Residual = FirstFlux + 3,
  ResidualPercent,
  // Against the variant, with --variant or --variants: its id, whether the
  // inputs are its, how many readings are off the curve, the answer.
  Variant,
  VariantInputs,
  OffCurve,
  AnswerRight,
  Consistent,
  Disagreement,
  Count,
};
inline constexpr std::size_t kSummaryColumns = static_cast<std::size_t>(SummaryColumn::Count);
constexpr std::size_t summaryColumn(SummaryColumn column) {
  return static_cast<std::size_t>(column);
}
std::vector<std::string> summaryColumnNames();

}  // namespace magcircuit::csv
