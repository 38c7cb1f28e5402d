// SPDX-License-Identifier: MIT
// A file name in a message: control characters written as escapes, so the
// terminal shows them instead of acting on them; everything else as it is.
#include "report/shown_name.h"

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "support/case_names.h"

namespace magcircuit {
namespace {

using test::PrintTo;

struct Shown {
  const char* name;
  std::string_view file;
  std::string_view shown;
};

class FileName : public ::testing::TestWithParam<Shown> {};

TEST_P(FileName, IsShownWithItsControlCharactersEscaped) {
  EXPECT_EQ(shownName(GetParam().file), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileName,
    ::testing::Values(Shown{"Plain", "/tmp/work.txt", "'/tmp/work.txt'"},
                      Shown{"Russian", "отчет.txt", "'отчет.txt'"},
                      Shown{"NewlineAndTab", "a\nb\tc", "'a\\nb\\tc'"},
                      Shown{"Escape", "a\x1b[31mb", "'a\\x1b[31mb'"},
                      Shown{"Delete", "a\x7f", "'a\\x7f'"},
                      Shown{"BellAndNul", std::string_view("\a\0", 2), "'\\x07\\x00'"},
                      Shown{"C1Csi",
                            "a\xc2\x9b"
                            "31m",
                            "'a\\u009b31m'"},
                      Shown{"NoBreakSpaceIsNoControl",
                            "a\xc2\xa0"
                            "b",
                            "'a\xc2\xa0"
                            "b'"},
                      Shown{"LoneByte",
                            "a\x9b"
                            "b",
                            "'a\\x9bb'"},
                      Shown{"CutSequence", "a\xd0", "'a\\xd0'"},
                      // A right-to-left override would show "txt.exe" as
                      // "exe.txt".
                      Shown{"RightToLeftOverride",
                            "a\xe2\x80\xae"
                            "txt",
                            "'a\\u202etxt'"},
                      Shown{"IsolateAndMark", "\xe2\x81\xa6x\xe2\x80\x8f", "'\\u2066x\\u200f'"},
                      Shown{"Overlong", "\xc0\xaf", "'\\xc0\\xaf'"},
                      Shown{"Surrogate", "\xed\xa0\x80", "'\\xed\\xa0\\x80'"}),
    test::CaseName());

// A "%s" in the first value is no place for the second.
TEST(FillTwo, FillsBothPlacesInOrder) {
  EXPECT_EQ(fillTwo("cannot create %s: %s", "'a%sb'", "why"), "cannot create 'a%sb': why");
  EXPECT_EQ(fillTwo("only %s", "one", "two"), "only one");
}

}  // namespace
}  // namespace magcircuit
