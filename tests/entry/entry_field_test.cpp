// SPDX-License-Identifier: MIT
#include "entry/entry_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/unwind.h"
#include "screen/cp866.h"
#include "screen/primitives.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::ScriptedTerminal;

// The entry takes five characters from kCol, so columns 10 to 14 hold text, column 15 can hold the
// marker after a fifth character, and column 16 is a guard cell that must stay untouched.
constexpr int kRow = 9;
constexpr int kCol = 10;
constexpr int kFillAttr = 0x70;   // what the row held before the entry
constexpr int kEntryAttr = 0x1E;  // yellow on blue, current when the entry runs

// Makes one ordinary key per byte, so "\b" and "\r" in a case act as backspace and Enter. The cast
// keeps bytes above 127 from turning negative where char is signed.
std::vector<Key> keysOf(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key::ordinary(static_cast<unsigned char>(c)));
  return keys;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// cp turns the UTF-8 letter into its single CP866 byte, the form in which a key carries it.
Key cyrillic(std::string_view letter) {
  return Key::ordinary(static_cast<unsigned char>(cp(letter)[0]));
}

// Keys that are neither digits, "-", ".", Enter nor backspace.
std::vector<Key> otherKeys() {
  return {test::esc(),
          Key::ordinary('a'),
          Key::ordinary('+'),
          Key::ordinary(127),
          cyrillic("я"),
          test::arrow(scan::kLeft),
          test::arrow(scan::kUp),
          test::fkey(2),
          test::arrow(scan::kUnknown),
          Key::extended(13),    // extended, though its scan code reads as Enter
          Key::extended('5'),   // ... as a digit
          Key::extended('-')};  // ... as a minus
}

// Prepares a row of "x" cells in a colour the entry does not use, so every cell it writes can be
// told from those it left alone.
class EntryFieldTest : public ::testing::Test {
 protected:
  EntryFieldTest() {
    QFILL(p.con.screen(), kRow, 1, 1, kCols, 'x', kFillAttr);
    p.con.CONCOLOR(14, 1);
    p.state.FieldRow = kRow;
    p.state.FieldCol = kCol;
    // A value none of the typed texts yields: finding 42.5 afterwards proves that GETNUMBER stored
    // nothing.
    p.state.EnteredValue = 42.5f;
  }

  // Runs the entry over the scripted keys until it waits with none left.
  void typeAndWait(const std::vector<Key>& keys) {
    // An unfinished entry keeps asking for keys, and the empty script then throws. That exception
    // is the way out of GETNUMBER here, leaving the screen as it stands during the wait.
    term.typeEach(keys);
    EXPECT_THROW((void)GETNUMBER(p), test::ScriptExhausted);
  }

  // The field's six cells and the one after them. In `shown` (UTF-8) an "x"
  // is a cell the entry left alone; every other cell must be in the entry's
  // colours.
  void expectField(std::string_view shown) {
    // Compared in CP866, where "▄" is one byte, so that seven characters mean seven cells.
    const std::string bytes = cp(shown);
    ASSERT_EQ(bytes.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      const auto ch = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
      const Cell expected{ch, static_cast<std::uint8_t>(ch == 'x' ? kFillAttr : kEntryAttr)};
      EXPECT_EQ(p.con.screen().at(kRow, kCol + i), expected)
          << "column " << kCol + i << " of \"" << test::rowText(p.con.screen(), kRow) << "\"";
    }
  }

  // Must stay declared before p, which is constructed from it.
  ScriptedTerminal term;
  Program p{term};
};

TEST_F(EntryFieldTest, OpensWithTheMarkerAndTheOutputPositionOnIt) {
  typeAndWait({});
  expectField("▄xxxxxx");
  EXPECT_EQ(p.con.row(), kRow);
  EXPECT_EQ(p.con.col(), kCol);
}

struct WaitingCase {
  const char* what;
  int iterationNo;
  std::vector<Key> keys;
  const char* shown;
};

TEST_F(EntryFieldTest, EchoAndErase) {
  // In "123\b" the marker stands in column 13 after the third digit. The erase moves it back to
  // column 12, over the "3", and blanks column 13 in the entry's colours, giving "12▄ xxx".
  std::vector<WaitingCase> cases = {
      {"echo", 2, keysOf("12"), "12▄xxxx"},
      {"sixth character ignored", 2, keysOf("123456"), "12345▄x"},
      {"minus and point anywhere", 2, keysOf("1-2.3"), "1-2.3▄x"},
      {"only signs and points", 2, keysOf("--.."), "--..▄xx"},
      {"backspace", 2, keysOf("123\b"), "12▄ xxx"},
      {"erase from five", 2, keysOf("12345\b"), "1234▄ x"},
      {"erase all", 2, keysOf("12\b\b"), "▄  xxxx"},
      {"backspace on empty", 2, keysOf("\b"), "▄xxxxxx"},
      {"type after erase", 2, keysOf("12\b3"), "13▄xxxx"},
      {"row 2 ignores other keys", 2, keysOf("12") + otherKeys(), "12▄xxxx"},
      {"row 2 ignores Space", 2, keysOf("12 "), "12▄xxxx"},
      {"row 3 backspace", 3, keysOf("123\b"), "12▄ xxx"},
  };
  // One case per key, since from row 3 on each such key erases a character; sent together they
  // would empty the field and hide a key that does nothing.
  for (const Key& key : otherKeys()) {
    cases.push_back(
        {"row 3 erases on another key", 3, keysOf("123") + std::vector<Key>{key}, "12▄ xxx"});
  }
  cases.push_back({"row 3 other key on empty", 3, otherKeys(), "▄xxxxxx"});
  for (const WaitingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one screen, so what the previous one drew has to be covered first.
    QFILL(p.con.screen(), kRow, 1, 1, kCols, 'x', kFillAttr);
    p.state.IterationNo = c.iterationNo;
    typeAndWait(c.keys);
    expectField(c.shown);
    EXPECT_EQ(p.state.EnteredValue, 42.5f);
  }
}

struct EndCase {
  const char* what;
  int iterationNo;
  SpaceRule rule;
  std::vector<Key> keys;
  EntryOutcome outcome;
  float value;
  const char* shown;
};

TEST_F(EntryFieldTest, EndsWithAValueOrTheEndOfTheCalculation) {
  const auto byRow = SpaceRule::ByIterationRow;
  // Enter replaces the marker with a space, while Space from row 3 on ends with the marker still
  // shown and the value unchanged. The final prompt runs with iteration number 5, where only
  // SpaceRule::Ignored keeps Space from finishing.
  const EndCase cases[] = {
      {"Enter on empty", 2, byRow, keysOf("\r"), EntryOutcome::Value, 0.0f, " xxxxxx"},
      {"shown as typed", 2, byRow, keysOf("007\r"), EntryOutcome::Value, 7.0f, "007 xxx"},
      {"five characters", 2, byRow, keysOf("12.34\r"), EntryOutcome::Value, 12.34f, "12.34 x"},
      {"negative", 3, byRow, keysOf("-.5\r"), EntryOutcome::Value, -0.5f, "-.5 xxx"},
      {"after an erase", 2, byRow, keysOf("129\b\r"), EntryOutcome::Value, 12.0f, "12  xxx"},
      {"Space at row 2", 2, byRow, keysOf("1 2\r"), EntryOutcome::Value, 12.0f, "12 xxxx"},
      {"Space at row 3", 3, byRow, keysOf("12 "), EntryOutcome::Finish, 42.5f, "12▄xxxx"},
      {"Space at row 8", 8, byRow, keysOf(" "), EntryOutcome::Finish, 42.5f, "▄xxxxxx"},
      {"final prompt", 5, SpaceRule::Ignored, keysOf("1 2\r"), EntryOutcome::Value, 12.0f,
       "12 xxxx"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    QFILL(p.con.screen(), kRow, 1, 1, kCols, 'x', kFillAttr);
    p.state.IterationNo = c.iterationNo;
    // Set again for each case, because one that ends with a value overwrites it.
    p.state.EnteredValue = 42.5f;
    term.typeEach(c.keys);
    EXPECT_EQ(GETNUMBER(p, c.rule), c.outcome);
    EXPECT_EQ(p.state.EnteredValue, c.value);
    expectField(c.shown);
    // No key may be left over: the entry ended on the last one, not earlier.
    EXPECT_TRUE(term.scriptDone());
  }
}

TEST_F(EntryFieldTest, KeepsColoursAndFieldPosition) {
  term.typeEach(keysOf("5\r"));
  (void)GETNUMBER(p);
  EXPECT_EQ(p.con.attribute(), kEntryAttr);
  EXPECT_EQ(p.state.FieldRow, kRow);
  EXPECT_EQ(p.state.FieldCol, kCol);
}

TEST_F(EntryFieldTest, MarkerAfterFiveCharactersCoversTheNextCell) {
  const auto border = static_cast<std::uint8_t>(cp("║")[0]);
  // Stands for a table border right after the field. The marker overwrites it, and the entry does
  // not put it back.
  p.con.screen().at(kRow, kCol + 5) = Cell{border, kFillAttr};
  typeAndWait(keysOf("12345"));
  expectField("12345▄x");

  QFILL(p.con.screen(), kRow, 1, 1, kCols, 'x', kFillAttr);
  p.con.screen().at(kRow, kCol + 5) = Cell{border, kFillAttr};
  term.typeEach(keysOf("12345\r"));
  EXPECT_EQ(GETNUMBER(p), EntryOutcome::Value);
  expectField("12345 x");  // Enter's space covers the marker's cell too
}

TEST_F(EntryFieldTest, RestartRequestLeavesAtOnceWithTheTextShown) {
  int handlerRuns = 0;
  TRAPSET(p.traps, TrapKey::F10, [&] {
    ++handlerRuns;
    p.state.RestartRequested = 1;
  });
  TRAPON(p.traps, TrapKey::F10);
  term.typeEach(keysOf("12"));
  // F10 and a digit arrive together: the handler runs at the next pass, and
  // the digit read in that pass is dropped.
  term.type({test::fkey(10), Key::ordinary('3')});
  // These keys must stay unread, which the scriptDone check at the end confirms; were the restart
  // missed, they would finish the entry with a value.
  term.typeEach(keysOf("4\r"));
  EXPECT_THROW((void)GETNUMBER(p), RestartUnwind);
  EXPECT_EQ(handlerRuns, 1);
  expectField("12▄xxxx");
  EXPECT_EQ(p.state.EnteredValue, 42.5f);
  EXPECT_FALSE(term.scriptDone());
}

}  // namespace
}  // namespace magcircuit
