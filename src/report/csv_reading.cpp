// SPDX-License-Identifier: MIT
#include "report/csv_reading.h"

#include <cmath>

#include "entry/decimal_conversion.h"

namespace magcircuit {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

char separatorOf(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  return first.find(';') != std::string_view::npos ? ';' : ',';
}

bool blank(const CsvLine& line) {
  return line.fields.size() == 1 && line.fields[0].empty();
}

// The exponent part after "e" or "E": an optional sign and digits.
std::optional<int> exponentOf(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = 10 * value + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<CsvTable> readCsv(std::string_view text) {
  CsvTable table;
  table.separator = separatorOf(text);
  CsvLine line{1, {std::string()}};
  int lineNumber = 1;
  bool quoted = false;
  const auto endLine = [&] {
    if (!blank(line)) table.lines.push_back(std::move(line));
    line = CsvLine{++lineNumber, {std::string()}};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        line.fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++lineNumber;
        line.fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == table.separator) {
      line.fields.emplace_back();
    } else if (c == '\n') {
      endLine();
    } else if (c != '\r') {
      line.fields.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  endLine();
  return table;
}

std::optional<DecimalNumber> readDecimal(std::string_view text, char separator) {
  DecimalNumber number;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    number.negative = true;
    ++i;
  }
  bool point = false;
  std::string digits;
  int decimals = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      digits += c;
      if (point) ++decimals;
    } else if (!point && (c == '.' || (c == ',' && separator == ';'))) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  int exponent = 0;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    const std::optional<int> given = exponentOf(text.substr(i + 1));
    if (!given) return std::nullopt;
    exponent = *given;
  }
  number.digits = digits;
  number.exponent = exponent - decimals;
  return number;
}

float nearestFloatOf(const DecimalNumber& number) {
  std::string plain = number.digits;
  if (number.exponent >= 0) {
    plain += std::string(static_cast<std::size_t>(number.exponent), '0');
  } else {
    const auto decimals = static_cast<std::size_t>(-number.exponent);
    if (plain.size() <= decimals) plain.insert(0, decimals - plain.size() + 1, '0');
    plain.insert(plain.size() - decimals, ".");
  }
  const float magnitude = nearestFloat(plain);
  return number.negative ? -magnitude : magnitude;
}

bool agreesWithText(double value, const DecimalNumber& number) {
  // In units of the text's last digit: the value rounded there against the
  // text's own digits.
  const long double unit = std::pow(10.0L, number.exponent);
  const long double rounded = std::nearbyint(static_cast<long double>(value) / unit);
  long double text = 0;
  for (char c : number.digits) text = 10 * text + (c - '0');
  if (number.negative) text = -text;
  return std::fabs(rounded - text) <= 1;
}

}  // namespace magcircuit
