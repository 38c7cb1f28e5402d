// SPDX-License-Identifier: MIT
#pragma once
// The block of lines at the end of the table of values that says whose work
// it is and what wrote it: the student, the variant where there is one, the
// program's version and the date. One name and one value a line, so a
// spreadsheet shows them in two columns under the table. Tables written
// before the block existed have none and are read as they were.
#include <optional>
#include <string>
#include <vector>

#include "core/run_log.h"
#include "report/csv_table.h"

namespace magcircuit {

struct TableMetadata {
  std::string student;  // as --student gave it; empty when none was named
  std::string variant;  // empty when none was handed out
  std::string version;
  std::string date;  // YYYY-MM-DD
};

// The block of a run: its student, this program's version, and the day its
// first calculation began (today while there is none).
TableMetadata metadataOf(const RunLog& log);

// The block's lines, each ended by CR LF; a name without a value is left out.
std::string metadataLines(const TableMetadata& metadata);

// The same block for a text: "Студент: ...", one line each.
std::string metadataText(const TableMetadata& metadata);

// Whether a line of a table read back is one of the block's (or an empty
// line a spreadsheet may leave around it).
bool isMetadataLine(const std::vector<std::string>& fields);

// Takes the block off the end of the lines of a table read back (and the
// empty lines a spreadsheet may leave around it); none when the table ends
// without one.
std::optional<TableMetadata> takeMetadata(std::vector<CsvLine>& lines);

}  // namespace magcircuit
