// SPDX-License-Identifier: MIT
#include "messages/message_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace magcircuit {
namespace {

// A catalogue in the format msgfmt writes, built from sorted pairs.
std::vector<std::uint8_t> catalogueOf(const std::vector<std::pair<std::string, std::string>>& pairs,
                                      bool bigEndian = false) {
  const std::uint32_t n = static_cast<std::uint32_t>(pairs.size());
  // The header is seven 32-bit words, 28 bytes, and each table entry takes 8: a length and an
  // offset. With one pair the originals' table starts at 28, the translations' at 36 and the
  // strings at 44.
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  std::vector<std::uint8_t> bytes;
  // Appends one 32-bit word byte by byte, so the result does not depend on the byte order of the
  // machine running the test.
  auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
  };
  put(0x950412de);
  put(0);
  put(n);
  put(originals);
  put(translations);
  // A hash table of size zero: lookups have to rely on the originals being sorted, which is why
  // the pairs must come in order.
  put(0);
  put(translations + 8 * n);
  std::uint32_t offset = translations + 8 * n;
  std::string strings;
  // Both tables come before the first string, so the texts are gathered aside and appended after
  // the second pass. offset runs on through both passes.
  for (int table = 0; table < 2; ++table) {
    for (const auto& [original, translation] : pairs) {
      const std::string& s = table == 0 ? original : translation;
      put(static_cast<std::uint32_t>(s.size()));
      put(offset);
      strings += s + '\0';
      // The stored length leaves out the closing zero byte, but the next string starts after it.
      offset += static_cast<std::uint32_t>(s.size()) + 1;
    }
  }
  bytes.insert(bytes.end(), strings.begin(), strings.end());
  return bytes;
}

TEST(MessageCatalogue, FindsEachTranslationInEitherByteOrder) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"", "header"}, {"apple", "яблоко"}, {"empty", ""}, {"pear", "груша"}, {"plum", "слива"}};
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    const std::vector<std::uint8_t> bytes = catalogueOf(pairs, bigEndian);
    const MessageCatalogue catalogue(bytes);
    EXPECT_EQ(catalogue.find("apple"), "яблоко");
    EXPECT_EQ(catalogue.find("pear"), "груша");
    EXPECT_EQ(catalogue.find("plum"), "слива");
    EXPECT_EQ(catalogue.find("empty"), std::nullopt);  // untranslated: the original stays
    // Falls between two entries, while "zzz" lies past the last one.
    EXPECT_EQ(catalogue.find("fig"), std::nullopt);
    EXPECT_EQ(catalogue.find("zzz"), std::nullopt);
  }
}

TEST(MessageCatalogue, BrokenBytesGiveAnEmptyCatalogue) {
  std::vector<std::uint8_t> good = catalogueOf({{"a", "b"}});
  std::vector<std::uint8_t> badMagic = good;
  badMagic[0] ^= 1;
  std::vector<std::uint8_t> hugeCount = good;
  // Bytes 8 to 11 hold the count, low byte first, so it becomes 65535. A table of that many
  // entries needs 524280 bytes, and the whole catalogue has 48.
  hugeCount[8] = 0xff;
  hugeCount[9] = 0xff;
  // Ends right after the count, before the offsets of the tables.
  const std::vector<std::uint8_t> shortBytes(good.begin(), good.begin() + 12);
  for (const auto& bytes : {badMagic, hugeCount, shortBytes}) {
    EXPECT_TRUE(MessageCatalogue(bytes).empty());
  }
  // A string pointing past the end is not read.
  std::vector<std::uint8_t> badOffset = good;
  // The entry at 28 has its length in bytes 28 to 31 and its offset in 32 to 35. Changing byte 33
  // turns offset 44 into 65324.
  badOffset[33] = 0xff;  // the original's offset, far past the end
  EXPECT_EQ(MessageCatalogue(badOffset).find("a"), std::nullopt);
}

// The language has to be exactly "ru", ended by the string's end or by '_', '-' or '@'; "rus" and
// "r" do not count.
TEST(MessageCatalogue, TheSystemLanguageChoosesTheBuiltInCatalogue) {
  struct Case {
    const char* language;
    bool russian;
  };
  for (const Case& c : {Case{"ru", true}, Case{"ru_RU.UTF-8", true}, Case{"ru-RU", true},
                        Case{"ru_UA.KOI8-U", true}, Case{"ru@latin", true}, Case{"en_US", false},
                        Case{"C", false}, Case{"", false}, Case{"rus", false}, Case{"r", false}}) {
    SCOPED_TRACE(c.language);
    const std::optional<MessageCatalogue> catalogue = builtInCatalogue(c.language);
    // Stops here on a mismatch, since the lookup below dereferences the optional.
    ASSERT_EQ(catalogue.has_value(), c.russian);
    if (c.russian) {
      EXPECT_EQ(catalogue->find("unknown option '%s'"), "неизвестный параметр '%s'");
    }
  }
}

}  // namespace
}  // namespace magcircuit
