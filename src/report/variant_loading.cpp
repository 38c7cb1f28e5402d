// SPDX-License-Identifier: MIT
#include "report/variant_loading.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "messages/messages.h"
#include "report/regular_file.h"
#include "report/shown_name.h"
#include "report/utf8_paths.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;

std::string refusedFile(const std::string& path, const std::string& reason) {
  return shownText(fillTwo(tr("cannot read the variant '%s': %s"), path, reason));
}

}  // namespace

bool namesAVariantFile(const std::string& path) {
  std::string lower = path;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.ends_with(".toml");
}

std::variant<Variant, std::string> loadVariant(const std::string& path) {
  // A byte past the largest variant is enough for the reader to refuse it.
  std::string text;
  const std::optional<std::string> unread = readRegularFile(path, [&](std::string_view bytes) {
    text += bytes.substr(0, kLargestVariantFile + 1 - text.size());
    return text.size() <= kLargestVariantFile;
  });
  if (unread) return refusedFile(path, *unread);
  std::variant<Variant, VariantRefusal> read = readVariant(text);
  if (Variant* variant = std::get_if<Variant>(&read)) return std::move(*variant);
  const VariantRefusal& refusal = std::get<VariantRefusal>(read);
  const std::string where =
      refusal.line > 0 ? fill(tr("line %s: "), std::to_string(refusal.line)) : std::string();
  return shownText(fillTwo(tr("'%s' is not a variant file: %s"), path, where + refusal.reason));
}

std::variant<std::vector<Variant>, std::string> loadVariantFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(pathOfName(folder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = nameOfPath(it->path().filename());
    if (namesAVariantFile(name)) names.push_back(nameOfPath(it->path()));
  }
  if (error) return refusedFile(folder, error.message());
  if (names.empty()) {
    return shownText(fill(tr("the folder '%s' holds no variant files (*.toml)"), folder));
  }
  std::sort(names.begin(), names.end());
  std::vector<Variant> variants;
  for (const std::string& name : names) {
    std::variant<Variant, std::string> loaded = loadVariant(name);
    if (std::string* refusal = std::get_if<std::string>(&loaded)) return std::move(*refusal);
    Variant& variant = std::get<Variant>(loaded);
    for (const Variant& other : variants) {
      if (other.id == variant.id) {
        return shownText(
            fillTwo(tr("two variant files in '%s' give the id \"%s\""), folder, variant.id));
      }
    }
    variants.push_back(std::move(variant));
  }
  return variants;
}

}  // namespace magcircuit
