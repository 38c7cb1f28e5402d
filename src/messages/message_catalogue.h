// SPDX-License-Identifier: MIT
#pragma once
// A compiled message catalogue (the .mo format msgfmt writes), read in
// place: the builds without gettext look their texts up in it.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace magcircuit {

class MessageCatalogue {
 public:
  // An empty catalogue when `bytes` is not a well-formed catalogue.
  explicit MessageCatalogue(std::span<const std::uint8_t> bytes);

  bool empty() const { return count_ == 0; }
  // The translation of `original`, if the catalogue has a non-empty one.
  std::optional<std::string_view> find(std::string_view original) const;

 private:
  std::uint32_t word(std::size_t offset) const;
  std::optional<std::string_view> string(std::uint32_t table, std::uint32_t index) const;

  std::span<const std::uint8_t> bytes_;
  bool swapped_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t originals_ = 0;
  std::uint32_t translations_ = 0;
};

// The catalogue compiled into the program for `language` ("ru",
// "ru_RU.UTF-8", "ru-RU": the language code before any region decides), or
// nothing.
std::optional<MessageCatalogue> builtInCatalogue(std::string_view language);

// The compiled-in catalogues (generated at build time from po/*.po).
struct BuiltInCatalogueBytes {
  std::string_view language;
  std::span<const std::uint8_t> bytes;
};
std::span<const BuiltInCatalogueBytes> builtInCatalogueBytes();

}  // namespace magcircuit
