// SPDX-License-Identifier: MIT
#pragma once
// A student working an example variant through the cell model: the values
// typed, the inputs as the variant gives them and every flux read off its
// curves at the voltage the table shows, as the simulation of the readings
// finds them; the tests change a value or two to make the faults they need.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "circuit/reading_simulation.h"
#include "entry/field_fit.h"
#include "report/handed_variant.h"
#include "report/variant_file.h"
#include "support/example_variants.h"
#include "support/program_script.h"

namespace magcircuit::test {

// Example variant `k` (0 for v01).
inline Variant exampleVariant(std::size_t k = 0) {
  return std::get<Variant>(readVariant(exampleVariants().at(k).text));
}

inline std::string fieldText(float value) {
  const std::optional<std::string> text = exactFieldText(value);
  EXPECT_TRUE(text) << value;
  return text.value_or("");
}

// The values typed, in the table's order: the input table, then the
// iteration table, each value's text; Space ends it in the next row.
struct Typing {
  std::vector<std::string> inputs;
  std::vector<std::string> table;
  int lastRow = 0;
};

inline Typing honestTyping(const Variant& variant) {
  const SimulatedRun run = simulateReadings(variant.branches, firstGuess(variant.branches));
  EXPECT_EQ(run.end, SimulatedEnd::Converged);
  Typing typing;
  for (const BranchCircuit& branch : variant.branches) {
    typing.inputs.push_back(fieldText(static_cast<float>(branch.mmf)));
    typing.inputs.push_back(fieldText(static_cast<float>(branch.gap / 100000)));
  }
  for (float value : run.typed) typing.table.push_back(fieldText(value));
  typing.lastRow = run.lastRow;
  return typing;
}

// The whole run of the typing: the program, ended by Space and the exit.
inline RunLog runOf(const Typing& typing) {
  Script script;
  for (const std::string& value : typing.inputs) script.values({value});
  for (const std::string& value : typing.table) script.values({value});
  ProgramRun run{script.text(" ")};
  run.toTheEnd();
  EXPECT_EQ(run.p.log.calculations.size(), 1u);
  return run.p.log;
}

inline CalculationLog calculationOf(const Typing& typing) {
  return runOf(typing).calculations.front();
}

// The variant handed out for a test's run, taken back at its end.
class HandedOut {
 public:
  explicit HandedOut(const Variant& variant) { handOutVariant(variant); }
  ~HandedOut() { handOutVariant(std::nullopt); }
  HandedOut(const HandedOut&) = delete;
  HandedOut& operator=(const HandedOut&) = delete;
};

// The index in the table's values of branch `branch`'s flux in row `row` (2 on).
inline std::size_t fluxIndex(int row, int branch) {
  return 6 + 3 * static_cast<std::size_t>(row - 2) + static_cast<std::size_t>(branch - 1);
}

}  // namespace magcircuit::test
