// SPDX-License-Identifier: MIT
#include "report/table_metadata.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>

#include "report/csv_layout.h"
#include "report/csv_text_field.h"
#include "report/handed_variant.h"
#include "report/local_time.h"
#include "texts/credits.h"

namespace magcircuit {
namespace {

struct Entry {
  std::string_view name;   // in the table
  std::string_view label;  // in a text
  std::string TableMetadata::*value;
};

// In the order the block gives them.
constexpr std::array<Entry, 4> kEntries = {{
    {csv::kStudentEntry, "Студент", &TableMetadata::student},
    {csv::kVariantEntry, "Вариант", &TableMetadata::variant},
    {csv::kVersionEntry, "Версия magcircuit", &TableMetadata::version},
    {csv::kDateEntry, "Дата", &TableMetadata::date},
}};

const Entry* entryNamed(std::string_view name) {
  for (const Entry& entry : kEntries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string dateText(WallClock::time_point when) {
  const std::tm parts = localTimeOf(WallClock::to_time_t(when));
  char text[16];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return std::string(text, n);
}

bool allEmpty(const std::vector<std::string>& fields, std::size_t from) {
  return std::all_of(fields.begin() + static_cast<std::ptrdiff_t>(std::min(from, fields.size())),
                     fields.end(), [](const std::string& field) { return field.empty(); });
}

}  // namespace

TableMetadata metadataOf(const RunLog& log) {
  TableMetadata metadata;
  metadata.student = log.student;
  if (const Variant* variant = handedVariant()) metadata.variant = variant->id;
  metadata.version = std::string(kVersion);
  metadata.date =
      dateText(log.calculations.empty() ? log.clock() : log.calculations.front().started);
  return metadata;
}

std::string metadataLines(const TableMetadata& metadata) {
  std::string out;
  for (const Entry& entry : kEntries) {
    const std::string& value = metadata.*entry.value;
    if (value.empty()) continue;
    out += std::string(entry.name) + "," + csvTextField(value) + "\r\n";
  }
  return out;
}

std::string metadataText(const TableMetadata& metadata) {
  std::string out;
  for (const Entry& entry : kEntries) {
    const std::string& value = metadata.*entry.value;
    if (!value.empty()) out += std::string(entry.label) + ": " + value + "\n";
  }
  return out;
}

bool isMetadataLine(const std::vector<std::string>& fields) {
  return allEmpty(fields, 0) || (entryNamed(fields[0]) != nullptr && allEmpty(fields, 2));
}

std::optional<TableMetadata> takeMetadata(std::vector<CsvLine>& lines) {
  std::optional<TableMetadata> metadata;
  while (!lines.empty()) {
    const std::vector<std::string>& fields = lines.back().fields;
    if (!isMetadataLine(fields)) break;
    if (allEmpty(fields, 0)) {
      lines.pop_back();
      continue;
    }
    const Entry* entry = entryNamed(fields[0]);
    if (!metadata) metadata.emplace();
    if (fields.size() > 1) (*metadata).*entry->value = textOfCsvField(fields[1]);
    lines.pop_back();
  }
  return metadata;
}

}  // namespace magcircuit
