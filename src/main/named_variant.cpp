// SPDX-License-Identifier: MIT
#include "main/named_variant.h"

#include <string_view>
#include <variant>

#include "report/handed_variant.h"
#include "report/variant_loading.h"

namespace magcircuit {

std::optional<std::string> handOutNamedVariant(const CommandLine& line) {
  if (line.variantPath.empty()) return std::nullopt;
  std::variant<Variant, std::string> loaded = loadVariant(line.variantPath);
  if (std::string* refusal = std::get_if<std::string>(&loaded)) return std::move(*refusal);
  handOutVariant(std::move(std::get<Variant>(loaded)));
  return std::nullopt;
}

bool isDroppedVariant(int argc, const char* const* argv) {
  return argc == 2 && !std::string_view(argv[1]).starts_with("-") && namesAVariantFile(argv[1]);
}

}  // namespace magcircuit
