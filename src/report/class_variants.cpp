// SPDX-License-Identifier: MIT
#include "report/class_variants.h"

#include <algorithm>

#include "messages/messages.h"
#include "report/shown_name.h"
#include "report/variant_assessment.h"
#include "report/variant_loading.h"

namespace magcircuit {

const Variant* ClassVariants::variantFor(const TableMetadata& metadata) const {
  if (!byId) return variants.empty() ? nullptr : &variants.front();
  for (const Variant& variant : variants) {
    if (variant.id == metadata.variant) return &variant;
  }
  return nullptr;
}

std::variant<std::optional<ClassVariants>, std::string> loadClassVariants(
    const VariantChoice& choice) {
  if (!choice.file.empty()) {
    std::variant<Variant, std::string> loaded = loadVariant(choice.file);
    if (std::string* refusal = std::get_if<std::string>(&loaded)) return std::move(*refusal);
    return ClassVariants{{std::move(std::get<Variant>(loaded))}, false};
  }
  if (choice.folder.empty()) return std::nullopt;
  std::variant<std::vector<Variant>, std::string> loaded = loadVariantFolder(choice.folder);
  if (std::string* refusal = std::get_if<std::string>(&loaded)) return std::move(*refusal);
  return ClassVariants{std::move(std::get<std::vector<Variant>>(loaded)), true};
}

bool VariantFacts::passes() const {
  return assessed && inputsMatch && offCurve == 0 && answerRight.value_or(true);
}

VariantFacts variantFactsOf(const ClassVariants& variants, const TableMetadata& metadata,
                            const std::optional<CalculationLog>& rebuilt) {
  VariantFacts facts;
  const Variant* variant = variants.variantFor(metadata);
  if (variant == nullptr) {
    facts.fileNames = metadata.variant;
    return facts;
  }
  facts.id = variant->id;
  if (!metadata.variant.empty() && metadata.variant != variant->id) {
    facts.fileNames = metadata.variant;
  }
  if (!rebuilt) return facts;
  const VariantAssessment assessment = assessCalculation(*variant, *rebuilt);
  facts.assessed = true;
  facts.inputsMatch = assessment.inputs.empty();
  facts.offCurve = static_cast<int>(assessment.offCurve.size());
  if (assessment.answer) facts.answerRight = assessment.answer->right;
  return facts;
}

std::string variantText(const VariantFacts& facts) {
  if (facts.id.empty()) {
    return facts.fileNames.empty()
               ? tr("no variant: the file names none")
               : shownText(
                     fill(tr("no variant: \"%s\" is not among the variants"), facts.fileNames));
  }
  std::string text = fill(tr("variant %s"), facts.id);
  if (!facts.fileNames.empty()) {
    text += " " + shownText(fill(tr("(the file names \"%s\")"), facts.fileNames));
  }
  if (!facts.assessed) return text + ": " + tr("not held against it, the table is not consistent");
  text += ": " + (facts.inputsMatch ? tr("inputs the variant's") : tr("inputs not the variant's"));
  text += ", " + fill(tr("readings off the curve: %s"), std::to_string(facts.offCurve));
  if (!facts.answerRight) return text + ", " + tr("no answer");
  return text + ", " + (*facts.answerRight ? tr("answer right") : tr("answer wrong"));
}

std::string variantSummaryText(const std::vector<VariantFacts>& facts) {
  const auto count = [&facts](auto test) {
    return std::to_string(std::count_if(facts.begin(), facts.end(), test));
  };
  std::string text =
      tr("inputs of the variant: %s, with readings off the curve: %s, answer right: %s");
  text = fill(std::move(text),
              count([](const VariantFacts& f) { return f.assessed && f.inputsMatch; }));
  text = fill(std::move(text),
              count([](const VariantFacts& f) { return f.assessed && f.offCurve > 0; }));
  return fill(std::move(text),
              count([](const VariantFacts& f) { return f.answerRight.value_or(false); }));
}

}  // namespace magcircuit
