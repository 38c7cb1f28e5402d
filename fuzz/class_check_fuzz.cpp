// SPDX-License-Identifier: MIT
// A file a class hands in, on arbitrary bytes, taken as a table of values
// and as an HTML report: no crash, no hang and no sanitizer's finding in the
// reading of its block, the rebuilding of its calculations, the reading of
// the page's cells; no byte in the answer that a terminal would act on; and
// an exit status that is the file's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "report/checked_file.h"
#include "report/class_check.h"
#include "report/class_check_lines.h"
#include "safe_to_print.h"

using namespace magcircuit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<CheckedFile> files = {checkFileBytes("a\x1b[2J.csv", bytes),
                                          checkFileBytes("b.html", bytes)};
  const ClassAnswer answer = answerForFiles(files);
  if (!fuzz::safeToPrint(answer.out) || !fuzz::safeToPrint(answer.err)) std::abort();
  const int worst = std::max(files[0].status(), files[1].status());
  if (answer.status != worst) std::abort();
  // The summary table of the same lines is made without a fault too.
  std::vector<CalculationFacts> facts = factsOf(files[0]);
  const std::vector<CalculationFacts> more = factsOf(files[1]);
  facts.insert(facts.end(), more.begin(), more.end());
  if (summaryCsv(facts).empty()) std::abort();
  return 0;
}
