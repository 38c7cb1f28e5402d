// SPDX-License-Identifier: MIT
#pragma once
// Tables of values as a spreadsheet gives them back, and copies with one
// cell changed: what a teacher may hand to --check.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "report/text_encoding.h"

namespace magcircuit::test {

// The lines of a table the program wrote (CR LF ended), split at ",".
inline std::vector<std::vector<std::string>> tableFields(std::string_view csv) {
  std::vector<std::vector<std::string>> lines;
  while (!csv.empty()) {
    const std::size_t end = csv.find("\r\n");
    const std::string_view line = csv.substr(0, end);
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    lines.push_back(fields);
    csv.remove_prefix(end == std::string_view::npos ? csv.size() : end + 2);
  }
  return lines;
}

inline std::string tableText(const std::vector<std::vector<std::string>>& lines,
                             char separator = ',') {
  std::string out;
  for (const auto& fields : lines) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (k > 0) out += separator;
      out += fields[k];
    }
    out += "\r\n";
  }
  return out;
}

// The table with the field of line `line` (the header is line 1) and
// column `column` (from 0) replaced.
inline std::string withField(std::string_view csv, std::size_t line, std::size_t column,
                             std::string text) {
  auto lines = tableFields(csv);
  lines.at(line - 1).at(column) = std::move(text);
  return tableText(lines);
}

inline bool isNumberText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return false;
  int points = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return points <= 1;
}

// UTF-8 text (two-byte Cyrillic and ASCII) in CP1251.
inline std::string inCp1251(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    char32_t c = lead;
    if (lead >= 0x80) {
      c = ((lead & 0x1Fu) << 6) | (static_cast<std::uint8_t>(utf8[++i]) & 0x3Fu);
    }
    const int byte = cp1251FromUnicode(c);
    if (byte < 0) throw std::runtime_error("no CP1251 byte");
    out += static_cast<char>(byte);
  }
  return out;
}

// As a spreadsheet in a Russian locale saves the table: "," as the decimal
// point; ";" between the fields and text fields quoted, or "," between
// them and the decimal commas quoted; UTF-8 with a byte order mark, or
// CP1251, or UTF-8 without the mark.
enum class SavedAs { Utf8WithMark, Cp1251, CommaSeparatedUtf8 };
inline std::string inRussianDialect(std::string_view csv, SavedAs how) {
  auto lines = tableFields(csv);
  const bool commas = how == SavedAs::CommaSeparatedUtf8;
  for (auto& fields : lines) {
    for (std::string& field : fields) {
      if (isNumberText(field)) {
        for (char& c : field) {
          if (c == '.') c = ',';
        }
        if (commas && field.find(',') != std::string::npos) field = "\"" + field + "\"";
      } else if (!field.empty() && !commas) {
        field = "\"" + field + "\"";
      }
    }
  }
  const std::string text = tableText(lines, commas ? ',' : ';');
  if (how == SavedAs::Cp1251) return inCp1251(text);
  return how == SavedAs::Utf8WithMark ? "\xEF\xBB\xBF" + text : text;
}

}  // namespace magcircuit::test
