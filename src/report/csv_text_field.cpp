// SPDX-License-Identifier: MIT
#include "report/csv_text_field.h"

namespace magcircuit {
namespace {

// The characters a spreadsheet starts a formula with, or that it drops
// from the start of a cell and so lets the next one start it.
bool beginsAsAFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

}  // namespace

std::string csvTextField(std::string_view text, char separator) {
  const std::string guarded = beginsAsAFormula(text) ? "'" + std::string(text) : std::string(text);
  const bool quoted =
      guarded.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string::npos;
  if (!quoted) return guarded;
  std::string field = "\"";
  for (char c : guarded) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string textOfCsvField(std::string_view field) {
  if (field.size() >= 2 && field[0] == '\'' && beginsAsAFormula(field.substr(1))) {
    field.remove_prefix(1);
  }
  return std::string(field);
}

}  // namespace magcircuit
