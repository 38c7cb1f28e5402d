// SPDX-License-Identifier: MIT
// Reading a teacher's variant file, and refusing what is not one.
#include "report/variant_file.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace magcircuit {
namespace {

const std::string kBranches = R"(
[[branch]]
iw = 3000
rm0 = 1.989e5
curve = [[0, 0], [192, 0.4], [288, 0.6]]

[[branch]]
iw = 1120
rm0 = 250000
curve = [[0, 0], [100, 0.5], [400, 1.2]]

[[branch]]
iw = -600
rm0 = 0
curve = [[0, 0], [50, 0.1], [90, 0.15]]
)";

const std::string kGood = "id = \"v07\"\ntitle = \"Вариант 7\"\n" + kBranches;

TEST(VariantFile, ReadsTheTeachersValues) {
  const auto read = readVariant(kGood);
  ASSERT_TRUE(std::holds_alternative<Variant>(read)) << std::get<VariantRefusal>(read).reason;
  const Variant& v = std::get<Variant>(read);
  EXPECT_EQ(v.id, "v07");
  EXPECT_EQ(v.title, "Вариант 7");
  EXPECT_EQ(v.tolerancePercent, 2);
  EXPECT_EQ(v.branches[0].mmf, 3000);
  EXPECT_EQ(v.branches[0].gap, 198900);
  EXPECT_EQ(v.branches[2].mmf, -600);
  ASSERT_EQ(v.branches[1].steel.points().size(), 3u);
  EXPECT_EQ(v.branches[1].steel.flux(-400), -1.2);
}

// Texts beyond ASCII reach the variant as written, whatever their quotes.
TEST(VariantFile, KeepsTheTitleInEveryKindOfQuotes) {
  const struct {
    std::string written, title;
  } cases[] = {
      {R"("Вариант 7 \"б\"")", "Вариант 7 \"б\""}, {R"('Вариант 7 "б" \')", "Вариант 7 \"б\" \\"},
      {R"("Вариант 7 \u00e9")", "Вариант 7 é"},    {R"("""Вариант 7""")", "Вариант 7"},
      {R"('''Вариант "7"''')", "Вариант \"7\""},
  };
  for (const auto& c : cases) {
    const auto read =
        readVariant("id = \"v07\" # вариант\ntitle = " + c.written + "\n" + kBranches);
    ASSERT_TRUE(std::holds_alternative<Variant>(read))
        << c.written << ": " << std::get<VariantRefusal>(read).reason;
    EXPECT_EQ(std::get<Variant>(read).title, c.title) << c.written;
  }
}

TEST(VariantFile, TakesAToleranceOfItsOwn) {
  const auto read =
      readVariant("id = \"a-1\"\ntitle = \"A\"\ntolerance_percent = 3.5\n" + kBranches);
  ASSERT_TRUE(std::holds_alternative<Variant>(read));
  EXPECT_EQ(std::get<Variant>(read).tolerancePercent, 3.5);
}

// Each bad file: the line named (0 for the file as a whole) and a word of
// the reason.
TEST(VariantFile, RefusesWhatIsNoVariantWithItsLineAndReason) {
  const std::string head = "id = \"v07\"\ntitle = \"T\"\n";
  const std::string oneBranch = "\n[[branch]]\niw = 10\nrm0 = 1e5\ncurve = [[0, 0], [1, 1]]\n";
  const struct {
    std::string text;
    int line;
    std::string reason;
  } cases[] = {
      {"id = \"v07\"\ntitle = \n", 2, "not TOML"},
      {"title = \"T\"\n" + kBranches, 0, "\"id\" is missing"},
      {"id = \"v 07\"\ntitle = \"T\"\n" + kBranches, 1, "\"id\" must be"},
      {"id = \"\"\ntitle = \"T\"\n" + kBranches, 1, "\"id\" must be"},
      {"id = 7\ntitle = \"T\"\n" + kBranches, 1, "not a text"},
      {"id = \"v07\"\ntitle = \"a\\nb\"\n" + kBranches, 2, "one line"},
      {head + "tolerance_percent = 0\n" + kBranches, 3, "tolerance_percent"},
      {head + "colour = 1\n" + kBranches, 3, "unknown key \"colour\""},
      {head, 0, "\"branch\" is missing"},
      {head + oneBranch + oneBranch, 4, "exactly three"},
      {head + "branch = 5\n", 3, "[[branch]]"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 10\nrmo = 1e5\ncurve = [[0, 0], [1, 1]]\n",
       16, "unknown key \"rmo\""},
      {head + oneBranch + oneBranch + "\n[[branch]]\niw = 10\ncurve = [[0, 0], [1, 1]]\n", 14,
       "\"rm0\" is missing"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = \"10\"\nrm0 = 1e5\ncurve = [[0, 0], [1, 1]]\n",
       15, "\"iw\" is not a number"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 123456\nrm0 = 1e5\ncurve = [[0, 0], [1, 1]]\n",
       15, "\"iw\" cannot be typed"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 1.23456\nrm0 = 1e5\ncurve = [[0, 0], [1, 1]]\n",
       15, "\"iw\" cannot be typed"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 10\nrm0 = -1e5\ncurve = [[0, 0], [1, 1]]\n",
       16, "\"rm0\" must not be negative"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 10\nrm0 = 1.23456e5\ncurve = [[0, 0], [1, 1]]\n",
       16, "\"rm0\" / 100000 cannot be typed"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 10\nrm0 = 1e5\ncurve = [[5, 0], [10, 1]]\n",
       17, "begin at [0, 0]"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 10\nrm0 = 1e5\ncurve = [\n  [0, 0],\n  [10, 1],\n  [20, 0.9],\n]\n",
       20, "increase in both"},
      {head + oneBranch + oneBranch + "\n[[branch]]\niw = 10\nrm0 = 1e5\ncurve = [[0, 0], [1]]\n",
       17, "not a pair"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 10\nrm0 = 1e5\ncurve = [[0, 0], [1, nan]]\n",
       17, "not a finite number"},
      {head + oneBranch + oneBranch + "\n[[branch]]\niw = 10\nrm0 = 1e5\ncurve = [[0, 0]]\n", 17,
       "2 to 200 points"},
      {head + oneBranch + oneBranch +
           "\n[[branch]]\niw = 10\nrm0 = 1e5\ncurve = [[0, 0], [1, 12345]]\n",
       17, "a flux of \"curve\" cannot be typed"},
      {head + std::string(kLargestVariantFile, '#'), 0, "larger than 64 KiB"},
      // Beyond ASCII outside a string or a comment; inside them it is read.
      {head + "# Ветвь 1\n[[branch]]\niw = 10д\n", 5, "beyond ASCII"},
      {head + "t = \"Ветвь \\\" \"ё\n", 3, "beyond ASCII"},
      {head + "t = \"\"\"Ветвь\n\"\"\" ё\n", 4, "beyond ASCII"},
      {head + "t = '''Ветвь\n''' ё\n", 4, "beyond ASCII"},
      {head + "t = 'Ветвь' ё\n", 3, "beyond ASCII"},
      {head + "t = \"\xD0\"\n", 3, "no UTF-8"},
      // A one-line string left open is no TOML, in either quotes.
      {head + "x = 'Ветвь\n[[branch]]\n", 3, "not TOML"},
  };
  for (const auto& c : cases) {
    const auto read = readVariant(c.text);
    ASSERT_TRUE(std::holds_alternative<VariantRefusal>(read)) << c.text;
    const VariantRefusal& refusal = std::get<VariantRefusal>(read);
    EXPECT_EQ(refusal.line, c.line) << c.text << "\n" << refusal.reason;
    EXPECT_NE(refusal.reason.find(c.reason), std::string::npos) << c.text << "\n" << refusal.reason;
  }
}

}  // namespace
}  // namespace magcircuit
