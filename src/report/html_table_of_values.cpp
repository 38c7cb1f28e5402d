// SPDX-License-Identifier: MIT
#include "report/html_table_of_values.h"

#include "report/html_text.h"
#include "report/table_metadata.h"

namespace magcircuit {
namespace {

constexpr std::string_view kPartOpen = "<pre class=\"table-of-values\" hidden>";
constexpr std::string_view kPartClose = "</pre>";

}  // namespace

std::string tableOfValuesPart(std::string_view csvText) {
  if (csvText.empty()) return {};
  return std::string(kPartOpen) + htmlEscaped(csvText) + std::string(kPartClose);
}

std::string htmlMetadataBlock(const RunLog& log) {
  std::string out = "<p class=\"metadata\">";
  const std::string text = metadataText(metadataOf(log));
  std::size_t begin = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       begin = end + 1, end = text.find('\n', begin)) {
    if (begin > 0) out += "<br>";
    out += htmlEscaped(std::string_view(text).substr(begin, end - begin));
  }
  return out + "</p>";
}

std::optional<std::string> tableOfValuesIn(std::string_view html) {
  std::optional<std::string> table;
  for (std::size_t at = html.find(kPartOpen); at != std::string_view::npos;
       at = html.find(kPartOpen, at)) {
    at += kPartOpen.size();
    const std::size_t end = html.find(kPartClose, at);
    if (end == std::string_view::npos) break;
    if (!table) table.emplace();
    *table += htmlUnescaped(html.substr(at, end - at));
    at = end;
  }
  return table;
}

}  // namespace magcircuit
