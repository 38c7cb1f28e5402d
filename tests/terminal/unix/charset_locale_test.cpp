// SPDX-License-Identifier: MIT
#include "terminal/unix/charset_locale.h"

#include <gtest/gtest.h>

#include <string>

namespace magcircuit {
namespace {

struct Case {
  std::uint8_t code;
  std::string bytes;
};

void expectBytes(const OutputCharset& charset, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(charset.bytesFor(c.code), c.bytes) << "code " << int(c.code);
  }
}

TEST(OutputCharset, Utf8ShowsEveryGlyphItself) {
  for (const char* name : {"UTF-8", "utf8", "UTF8"}) {
    const OutputCharset charset = outputCharsetFor(name);
    EXPECT_TRUE(charset.isUtf8()) << name;
    expectBytes(charset, {
                             {0x00, " "},
                             {0x11, "\xE2\x97\x84"},  // ◄
                             {0x7F, "\xE2\x8C\x82"},  // ⌂
                             {'A', "A"},
                             {0x80, "\xD0\x90"},      // А
                             {0xC9, "\xE2\x95\x94"},  // ╔
                             {0xDC, "\xE2\x96\x84"},  // ▄
                             {0xFF, "\xC2\xA0"},      // no-break space
                         });
  }
}

TEST(OutputCharset, AsciiGetsOneStandInCharacterPerCell) {
  const OutputCharset charset = outputCharsetFor("ANSI_X3.4-1968");
  EXPECT_FALSE(charset.isUtf8());
  expectBytes(charset, {
                           {'7', "7"},
                           {0xC4, "-"},  // ─
                           {0xCD, "-"},  // ═
                           {0xB3, "|"},  // │
                           {0xBA, "|"},  // ║
                           {0xC9, "+"},  // ╔
                           {0xC5, "+"},  // ┼
                           {0xDC, "_"},  // ▄, the entry marker
                           {0xDB, "#"},  // █
                           {0x10, ">"},  // ►
                           {0x11, "<"},  // ◄
                           {0x80, "A"},  // А
                           {0xA2, "v"},  // в
                           {0xE8, "s"},  // ш
                           {0x9B, "Y"},  // Ы
                           {0xFF, " "},
                           {0x01, "?"},  // ☺ has no stand-in
                       });
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(charset.bytesFor(static_cast<std::uint8_t>(code)).size(), 1u) << code;
  }
}

TEST(OutputCharset, ACyrillicCharsetKeepsWhatItHasAndStandsInForTheRest) {
  const OutputCharset charset = outputCharsetFor("KOI8-R");
  expectBytes(charset, {
                           {0xA0, "\xC1"},  // а
                           {0x80, "\xE1"},  // А
                           {0xC4, "\x80"},  // ─
                           {0xB3, "\x81"},  // │
                           {0xCD, "\xA0"},  // ═
                           {0xDC, "\x8C"},  // ▄
                           {0x10, ">"},     // ► is not in KOI8-R
                       });
}

TEST(OutputCharset, AnUnknownCharsetGetsStandInsForAllButAscii) {
  const OutputCharset charset = outputCharsetFor("NO-SUCH-CHARSET");
  expectBytes(charset, {{'x', "x"}, {0xA0, "a"}, {0xC9, "+"}});
}

TEST(OutputCharset, TextsAreConvertedCellByCell) {
  const OutputCharset ascii = outputCharsetFor("ANSI_X3.4-1968");
  EXPECT_EQ(ascii.convert("\x8C\xA0\xA3\xAD\xA8\xE2 1"), "Magnit 1");  // Магнит 1
  EXPECT_EQ(OutputCharset().convert("\x8C\xA0"), "\xD0\x9C\xD0\xB0");
}

TEST(OutputCharset, TextAfterTheScreenKeepsItsLineBreaksInEveryCharset) {
  // Code page 866 has glyphs for the control codes; on a stream they stay controls.
  const std::string text = "Ма 1.\n\t2\r\n\n";
  EXPECT_EQ(outputCharsetFor("ANSI_X3.4-1968").streamText(text), "Ma 1.\n\t2\r\n\n");
  EXPECT_EQ(outputCharsetFor("KOI8-R").streamText(text), "\xED\xC1 1.\n\t2\r\n\n");
  EXPECT_EQ(outputCharsetFor("CP1251").streamText(text), "\xCC\xE0 1.\n\t2\r\n\n");
  EXPECT_EQ(OutputCharset().streamText(text), text);
}

TEST(SingleByteInput, AnEightBitCharsetIsReadByteByByte) {
  struct Case {
    const char* codeset;
    std::uint8_t byte;
    char32_t meaning;  // 0: the byte stands for nothing
  };
  for (const Case& c : {Case{"KOI8-R", 0xC1, U'а'},
                        {"KOI8-R", 0xE1, U'А'},
                        {"KOI8-R", 0xD6, U'ж'},
                        {"KOI8-R", 0xA3, U'ё'},
                        {"KOI8-R", 0x80, U'─'},
                        {"CP1251", 0xE0, U'а'},
                        {"CP1251", 0xC6, U'Ж'},
                        {"CP1251", 0x98, 0},
                        {"ISO-8859-5", 0xD0, U'а'}}) {
    const auto table = singleByteInput(c.codeset);
    ASSERT_TRUE(table.has_value()) << c.codeset;
    EXPECT_EQ((*table)[c.byte - 0x80], c.meaning) << c.codeset << " " << int(c.byte);
  }
}

TEST(SingleByteInput, UpperBytesOfOtherCharsetsAreReadAsUtf8) {
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968", "EUC-JP", "GB18030", "NO-SUCH-CHARSET"}) {
    EXPECT_FALSE(singleByteInput(codeset).has_value()) << codeset;
  }
}

}  // namespace
}  // namespace magcircuit
