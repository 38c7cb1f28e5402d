// SPDX-License-Identifier: MIT
// The table reader and checker on arbitrary bytes: no crash, no hang and
// no sanitizer's finding; the same answer whether the file comes whole or
// in pieces; and no byte in the answer that a terminal would act on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/table_check.h"
#include "report/table_check_answer.h"
#include "safe_to_print.h"

using namespace magcircuit;

namespace {

TableCheck inPieces(std::string_view bytes, std::size_t piece) {
  TableCheck check;
  TableChecker checker([&](const CheckedCalculation& c) { check.calculations.push_back(c); });
  bool reading = true;
  for (std::size_t at = 0; reading && at < bytes.size(); at += piece) {
    reading = checker.feed(bytes.substr(at, piece));
  }
  if (reading) checker.finish();
  check.failure = checker.failure();
  if (check.failure) check.calculations.clear();
  return check;
}

bool sameAnswer(const TableCheck& a, const TableCheck& b) {
  if (a.failure.has_value() != b.failure.has_value()) return false;
  if (a.failure) return a.failure->fault == b.failure->fault && a.failure->line == b.failure->line;
  if (a.calculations.size() != b.calculations.size()) return false;
  for (std::size_t k = 0; k < a.calculations.size(); ++k) {
    const auto& x = a.calculations[k].disagreement;
    const auto& y = b.calculations[k].disagreement;
    if (x.has_value() != y.has_value()) return false;
    if (x && (x->fault != y->fault || x->line != y->line || x->column != y->column)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TableCheck whole = checkTableOfValues(bytes);
  if (!sameAnswer(whole, inPieces(bytes, 7))) std::abort();
  const CheckAnswer answer = answerForTable("table\x1b[2J.csv", whole);
  if (!fuzz::safeToPrint(answer.out) || !fuzz::safeToPrint(answer.err)) std::abort();
  if (answer.status != (whole.failure ? 2 : whole.consistent() ? 0 : 1)) std::abort();
  return 0;
}
