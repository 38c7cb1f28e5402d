// SPDX-License-Identifier: MIT
// A class checked against the variants handed out: tables left by students
// who worked example variants through the cell model, honestly, with a
// misread flux, with invented fluxes, with an input typed otherwise, and
// without a variant; each file's variant found by the id its block carries.
#include "report/class_variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/class_check.h"
#include "report/class_check_lines.h"
#include "report/csv_layout.h"
#include "report/report_format.h"
#include "support/variant_typing.h"

namespace magcircuit {
namespace {

using test::exampleVariant;
using test::fieldText;
using test::fluxIndex;
using test::HandedOut;
using test::honestTyping;
using test::runOf;
using test::Typing;

// How a student's typing departs from the honest one.
enum class Work { Honest, Misread, Invented, OtherInput };

Typing typingOf(const Variant& variant, Work work) {
  Typing typing = honestTyping(variant);
  const auto scaled = [](std::string& cell, double share) {
    cell = fieldText(nearestFieldValue(std::stof(cell) * share).value());
  };
  switch (work) {
    case Work::Honest:
      break;
    case Work::Misread:
      scaled(typing.table[fluxIndex(typing.lastRow, 3)], 1.05);
      break;
    case Work::Invented:
      // Plausible fluxes, each 15 % under the curve's.
      for (std::size_t k = 0; k < typing.table.size(); ++k) {
        if (k >= 6 || k % 2 == 1) scaled(typing.table[k], 0.85);
      }
      break;
    case Work::OtherInput:
      typing.inputs[0] = fieldText(std::stof(typing.inputs[0]) + 10);
      break;
  }
  return typing;
}

// The table of values the student's run leaves, with the variant handed
// out for it (none: `variant` null).
std::string tableOf(const Variant* variant, const Typing& typing) {
  if (variant == nullptr) return csvText(runOf(typing));
  const HandedOut handed(*variant);
  return csvText(runOf(typing));
}

ClassVariants allExamples() {
  ClassVariants variants;
  for (std::size_t k = 0; k < test::exampleVariants().size(); ++k) {
    variants.variants.push_back(exampleVariant(k));
  }
  variants.byId = true;
  return variants;
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ClassVariants, EachFileIsHeldAgainstTheVariantItNames) {
  const ClassVariants variants = allExamples();
  struct Student {
    const char* file;
    std::size_t variant;  // the example's index
    Work work;
    bool handedOut;
    std::string says;
  };
  const Student students[] = {
      {"a.csv", 0, Work::Honest, true,
       "variant v01: inputs the variant's, readings off the curve: 0, answer right"},
      {"b.csv", 1, Work::Misread, true,
       "variant v02: inputs the variant's, readings off the curve: 1, answer right"},
      {"c.csv", 2, Work::Invented, true,
       "variant v03: inputs the variant's, readings off the curve: "},
      {"d.csv", 3, Work::OtherInput, true, "variant v04: inputs not the variant's, "},
      {"e.csv", 4, Work::Honest, false, "no variant: the file names none"},
  };
  std::vector<CheckedFile> files;
  for (const Student& s : students) {
    const Variant variant = exampleVariant(s.variant);
    const Typing typing = typingOf(variant, s.work);
    files.push_back(checkFileBytes(s.file, tableOf(s.handedOut ? &variant : nullptr, typing)));
  }
  // A block that names a variant not handed out.
  std::string unknown =
      tableOf(&variants.variants[0], typingOf(variants.variants[0], Work::Honest));
  const std::size_t id = unknown.find("вариант,v01");
  ASSERT_NE(id, std::string::npos);
  unknown.replace(id, std::string("вариант,v01").size(), "вариант,v99");
  files.push_back(checkFileBytes("f.csv", unknown));

  const ClassAnswer answer = answerForFiles(files, &variants);
  EXPECT_EQ(answer.status, 1);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = answer.out.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(answer.out.substr(at, end - at));
  }
  ASSERT_GE(lines.size(), 7u) << answer.out;
  for (std::size_t k = 0; k < std::size(students); ++k) {
    SCOPED_TRACE(students[k].file);
    EXPECT_TRUE(lines[k].starts_with(std::string("'") + students[k].file + "'")) << lines[k];
    EXPECT_TRUE(holds(lines[k], "; consistent; " + students[k].says)) << lines[k];
  }
  // Invented fluxes are off the curve throughout and give a wrong answer.
  const std::vector<CalculationFacts> invented = factsOf(files[2], &variants);
  ASSERT_EQ(invented.size(), 1u);
  ASSERT_TRUE(invented.front().variant);
  EXPECT_GE(invented.front().variant->offCurve, 6);
  EXPECT_EQ(invented.front().variant->answerRight, false);
  EXPECT_TRUE(holds(lines[5], "no variant: \"v99\" is not among the variants")) << lines[5];
  // a, b and c have the variant's inputs; b, c and d (its readings taken at
  // the voltages of other inputs) readings off; a, b and d the answer.
  EXPECT_TRUE(lines[6].ends_with(
      ", inputs of the variant: 3, with readings off the curve: 3, answer right: 3"))
      << answer.out;
}

// Only a calculation that is its variant's, read right and not answered
// wrong leaves the status at 0.
TEST(ClassVariants, TheStatusIsOneUnlessEveryCalculationPasses) {
  const ClassVariants variants = allExamples();
  const Variant& v01 = variants.variants[0];
  for (const Work work : {Work::Honest, Work::Misread, Work::Invented, Work::OtherInput}) {
    SCOPED_TRACE(static_cast<int>(work));
    const std::vector<CheckedFile> files = {
        checkFileBytes("a.csv", tableOf(&v01, typingOf(v01, work)))};
    EXPECT_EQ(answerForFiles(files).status, 0);
    EXPECT_EQ(answerForFiles(files, &variants).status, work == Work::Honest ? 0 : 1);
  }
}

// One variant for every file (--variant): a table that names another is
// held against it all the same, and says which it names.
TEST(ClassVariants, OneVariantForEveryFileNamesTheOneTheFileCarries) {
  const ClassVariants one{{exampleVariant(0)}, false};
  const Variant v02 = exampleVariant(1);
  const std::vector<CheckedFile> files = {
      checkFileBytes("b.csv", tableOf(&v02, typingOf(v02, Work::Honest)))};
  const ClassAnswer answer = answerForFiles(files, &one);
  EXPECT_EQ(answer.status, 1);
  EXPECT_TRUE(holds(answer.out, "; variant v01 (the file names \"v02\"): inputs not the variant's"))
      << answer.out;
}

// The summary table takes the four columns: the variant, its inputs, the
// readings off the curve, the answer.
TEST(ClassVariants, TheSummaryTableHasTheVariantsColumns) {
  const ClassVariants variants = allExamples();
  const Variant& v02 = variants.variants[1];
  const CheckedFile file = checkFileBytes("b.csv", tableOf(&v02, typingOf(v02, Work::Misread)));
  const std::string table = summaryCsv(factsOf(file, &variants));
  const std::size_t second = table.find("\r\n") + 2;
  ASSERT_NE(second, std::string::npos + 2);
  EXPECT_TRUE(holds(table.substr(0, second),
                    ";вариант;исходные данные из варианта;потоков не по кривой;ответ "
                    "верен;согласован;первое расхождение\r\n"))
      << table;
  EXPECT_TRUE(holds(table.substr(second), ";v02;да;1;да;да;\r\n")) << table;
  const std::string without = summaryCsv(factsOf(file));
  EXPECT_TRUE(holds(without.substr(second), ";;;;;да;\r\n")) << without;
}

}  // namespace
}  // namespace magcircuit
