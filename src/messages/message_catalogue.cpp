// SPDX-License-Identifier: MIT
#include "messages/message_catalogue.h"

#include <cstring>

namespace magcircuit {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

std::uint32_t swap32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

}  // namespace

MessageCatalogue::MessageCatalogue(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
  if (bytes_.size() < 20) return;
  const std::uint32_t magic = word(0);
  if (magic != kMagic && magic != kSwappedMagic) return;
  swapped_ = magic == kSwappedMagic;
  const std::uint32_t count = word(8);
  originals_ = word(12);
  translations_ = word(16);
  // Both tables of (length, offset) pairs must lie inside the bytes.
  for (std::uint32_t table : {originals_, translations_}) {
    if (table > bytes_.size() || count > (bytes_.size() - table) / 8) return;
  }
  count_ = count;
}

std::uint32_t MessageCatalogue::word(std::size_t offset) const {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes_.data() + offset, sizeof v);
  return swapped_ ? swap32(v) : v;
}

std::optional<std::string_view> MessageCatalogue::string(std::uint32_t table,
                                                         std::uint32_t index) const {
  const std::uint32_t length = word(table + 8 * index);
  const std::uint32_t offset = word(table + 8 * index + 4);
  if (offset > bytes_.size() || length > bytes_.size() - offset) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
}

std::optional<std::string_view> MessageCatalogue::find(std::string_view original) const {
  // msgfmt sorts the originals bytewise.
  std::uint32_t low = 0, high = count_;
  while (low < high) {
    const std::uint32_t mid = low + (high - low) / 2;
    const std::optional<std::string_view> key = string(originals_, mid);
    if (!key) return std::nullopt;
    if (*key == original) {
      const std::optional<std::string_view> text = string(translations_, mid);
      if (!text || text->empty()) return std::nullopt;
      return text;
    }
    if (*key < original) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return std::nullopt;
}

std::optional<MessageCatalogue> builtInCatalogue(std::string_view language) {
  const std::string_view code = language.substr(0, language.find_first_of("_-.@"));
  for (const BuiltInCatalogueBytes& catalogue : builtInCatalogueBytes()) {
    if (catalogue.language == code) return MessageCatalogue(catalogue.bytes);
  }
  return std::nullopt;
}

}  // namespace magcircuit
