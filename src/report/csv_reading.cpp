// SPDX-License-Identifier: MIT
#include "report/csv_reading.h"

#include <array>
#include <cmath>
#include <utility>

#include <fast_float/fast_float.h>

namespace magcircuit {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The header is a few hundred bytes; a first line without a break in this
// many is no table's.
constexpr std::size_t kLongestFirstLine = 4096;

}  // namespace

CsvSplitter::CsvSplitter(LineTaker take) : take_(std::move(take)) {}

bool CsvSplitter::stop(CsvFault fault) {
  fault_ = fault;
  stopped_ = true;
  return false;
}

bool CsvSplitter::feed(std::string_view bytes) {
  if (stopped_) return false;
  if (separator_ == 0) {
    const std::size_t end = bytes.find('\n');
    firstLine_.append(bytes.substr(0, end));
    if (end == std::string_view::npos) {
      return firstLine_.size() <= kLongestFirstLine || stop(CsvFault::LongLine);
    }
    separator_ = firstLine_.find(';') != std::string::npos ? ';' : ',';
    const std::string first = std::move(firstLine_);
    firstLine_.clear();
    if (!feedText(first)) return false;
    bytes.remove_prefix(end);
  }
  return feedText(bytes);
}

bool CsvSplitter::feedText(std::string_view bytes) {
  // The plain bytes between the special ones are taken a run at a time.
  const char separator = separator_;
  const auto special = [&](char c) {
    return c == '"' || c == '\n' || (!quoted_ && (c == separator || c == '\r'));
  };
  while (!bytes.empty()) {
    std::size_t run = 0;
    while (run < bytes.size() && !special(bytes[run])) ++run;
    if (run == bytes.size()) run = std::string_view::npos;
    const std::string_view plain = bytes.substr(0, run);
    if (!plain.empty()) {
      quoteJustClosed_ = false;
      std::string& field = line_.fields.back();
      if (field.size() + plain.size() > kLongestCsvField) return stop(CsvFault::LongField);
      field.append(plain);
    }
    if (run == std::string_view::npos) return true;
    if (!feedByte(bytes[run])) return false;
    bytes.remove_prefix(run + 1);
  }
  return true;
}

bool CsvSplitter::finish() {
  if (stopped_) return false;
  if (separator_ == 0) {
    separator_ = firstLine_.find(';') != std::string::npos ? ';' : ',';
    const std::string first = std::move(firstLine_);
    if (!feedText(first)) return false;
  }
  if (quoted_) return stop(CsvFault::Quote);
  return endLine(false);
}

bool CsvSplitter::feedByte(char c) {
  if (quoted_) {
    if (c == '"') {
      quoted_ = false;
      quoteJustClosed_ = true;
      return true;
    }
    if (c == '\n') ++physicalLine_;
  } else if (c == '"') {
    // Two quotes in a quoted field stand for one.
    if (quoteJustClosed_) line_.fields.back() += '"';
    quoted_ = true;
    quoteJustClosed_ = false;
    return line_.fields.back().size() <= kLongestCsvField || stop(CsvFault::LongField);
  } else {
    quoteJustClosed_ = false;
    if (c == separator_) return endField();
    if (c == '\n') return endLine(true);
    if (c == '\r') return true;
  }
  line_.fields.back() += c;
  return line_.fields.back().size() <= kLongestCsvField || stop(CsvFault::LongField);
}

bool CsvSplitter::endField() {
  if (line_.fields.size() >= kMostCsvFields) return stop(CsvFault::LongLine);
  line_.fields.emplace_back();
  return true;
}

bool CsvSplitter::endLine(bool ended) {
  quoteJustClosed_ = false;
  const bool blank = line_.fields.size() == 1 && line_.fields[0].empty();
  line_.ended = ended;
  if (!blank && !take_(line_)) {
    stopped_ = true;
    return false;
  }
  line_.number = ++physicalLine_;
  // The taker may have moved the fields away: room for a table's line.
  line_.fields.assign(1, std::string());
  line_.fields.reserve(24);
  return true;
}

std::optional<NumberText> readNumber(std::string_view text) {
  if (text.empty() || text.size() > kLongestNumberText) return std::nullopt;
  NumberText number;
  std::array<char, kLongestNumberText> plain{};
  std::size_t length = 0;
  std::size_t i = 0;
  if (text[0] == '-') {
    number.negative = true;
    plain[length++] = '-';
    ++i;
  }
  bool point = false;
  bool anyDigit = false;
  int decimals = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      anyDigit = true;
      if (point) ++decimals;
      if (number.significant > 0 || c != '0') {
        ++number.significant;
        if (number.significant <= 18) number.digits = 10 * number.digits + (c - '0');
      }
      plain[length++] = c;
    } else if (!point && (c == '.' || c == ',')) {
      point = true;
      plain[length++] = '.';
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  int exponent = 0;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    plain[length++] = 'e';
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
      negativeExponent = text[i] == '-';
      plain[length++] = text[i];
      ++i;
    }
    const std::size_t expDigits = text.size() - i;
    if (expDigits == 0 || expDigits > 4) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (!isDigit(text[i])) return std::nullopt;
      exponent = 10 * exponent + (text[i] - '0');
      plain[length++] = text[i];
    }
    if (negativeExponent) exponent = -exponent;
  }
  number.unitExponent = exponent - decimals;
  const char* end = plain.data() + length;
  if (fast_float::from_chars(plain.data(), end, number.value).ptr != end) return std::nullopt;
  return number;
}

namespace {

// Whether the value, rounded to the cell's last digit, is the cell's text
// within one unit of that digit.
bool withinOneUnit(float value, const NumberText& cell) {
  // Floats lie between 1e-46 and 1e39: a unit far outside is no unit of one.
  if (cell.unitExponent < -400 || cell.unitExponent > 400) return false;
  const long double unit = std::pow(10.0L, cell.unitExponent);
  const long double rounded = std::nearbyint(static_cast<long double>(value) / unit);
  // A text of more digits within a unit of a float reads as that float,
  // which agrees already.
  if (cell.significant > 18) return false;
  const long double text = cell.negative ? -static_cast<long double>(cell.digits)
                                         : static_cast<long double>(cell.digits);
  return std::fabs(rounded - text) <= 1;
}

}  // namespace

CellAgreement agreementOf(float value, const NumberText& cell) {
  if (cell.value == value) return CellAgreement::Agrees;
  if (!withinOneUnit(value, cell)) return CellAgreement::Differs;
  return cell.significant >= kFewestCheckedDigits ? CellAgreement::Agrees
                                                  : CellAgreement::TooFewDigits;
}

}  // namespace magcircuit
