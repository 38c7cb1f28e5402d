// SPDX-License-Identifier: MIT
#pragma once
// A class's calculations held against the variants handed out (--check
// --variant FILE, --check --variants DIR): one variant for every file, or a
// folder of them, each file's found by the id its block carries. What the
// per-calculation line, the summary and the summary table add.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/run_log.h"
#include "report/table_metadata.h"
#include "report/variant_file.h"

namespace magcircuit {

// As the command line names them; both empty when none was asked for.
struct VariantChoice {
  std::string file;
  std::string folder;
};

struct ClassVariants {
  std::vector<Variant> variants;
  bool byId = false;  // a folder: each file's variant by the id it carries

  // The variant a file is held against, or null when none is found.
  const Variant* variantFor(const TableMetadata& metadata) const;
};

// The variants `choice` names, read; none when it names none; the sentence
// that refuses them when a file or the folder cannot be read.
std::variant<std::optional<ClassVariants>, std::string> loadClassVariants(
    const VariantChoice& choice);

// What a calculation's check against its variant found.
struct VariantFacts {
  std::string id;         // the variant's; empty when none was found
  std::string fileNames;  // the id the file carries, when it is not `id`
  bool assessed = false;  // rebuilt (a consistent table), so held against it
  bool inputsMatch = false;
  int offCurve = 0;                 // readings off the curve
  std::optional<bool> answerRight;  // none without an answer (no Space)

  // Whether the calculation is the variant's, read right, and not answered
  // wrong: what the exit status asks of every calculation.
  bool passes() const;
};

VariantFacts variantFactsOf(const ClassVariants& variants, const TableMetadata& metadata,
                            const std::optional<CalculationLog>& rebuilt);

// The part of a calculation's line, without the "; " before it.
std::string variantText(const VariantFacts& facts);

// The part of the summary: how many calculations have the variant's inputs,
// readings off the curve, a right answer; without the ", " before it.
std::string variantSummaryText(const std::vector<VariantFacts>& facts);

}  // namespace magcircuit
