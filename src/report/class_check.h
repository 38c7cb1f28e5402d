// SPDX-License-Identifier: MIT
#pragma once
// magcircuit --check FILE...: a class's work checked in one command. Each
// file named, and each .csv, .html or .htm file in a folder named, is
// checked; one line per calculation names its file and student and says
// what it found; with more than one file a summary follows, and the files
// whose typed fluxes are the same sequence are named together. Needs no
// terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "report/checked_file.h"
#include "report/class_variants.h"

namespace magcircuit {

// The files `paths` name, in order: a file as it is named, a folder's
// tables and reports by name. A name that is neither (or a folder with
// none) is kept, for its check to say why it cannot be read.
std::vector<std::string> filesToCheck(const std::vector<std::string>& paths);

// The answer for files already checked.
struct ClassAnswer {
  int status = 0;   // the worst of the files': 2 over 1 over 0
  std::string out;  // the lines, the summary, the copies
  std::string err;  // the files that could not be checked
};
// With `variants`, each calculation is held against its variant too, and
// one that is not the variant's, has a reading off the curve or a wrong
// answer makes the status 1 at least.
ClassAnswer answerForFiles(const std::vector<CheckedFile>& files,
                           const ClassVariants* variants = nullptr);

// Checks the files `paths` name, against the variants `variants` names
// when it names any, writes the answer, and the per-calculation lines as a
// CSV to `summaryPath` when it is not empty (protected as the report files
// are). Returns the exit status: the worst of the files', or 2 when the
// variants or the summary cannot be.
int answerClassCheck(const std::vector<std::string>& paths, const std::string& summaryPath,
                     const VariantChoice& variants, std::FILE* out, std::FILE* err);

}  // namespace magcircuit
