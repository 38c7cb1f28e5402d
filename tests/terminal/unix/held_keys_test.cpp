// SPDX-License-Identifier: MIT
#include "terminal/unix/held_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "terminal/unix/key_names.h"

namespace magcircuit {

namespace {

using Keys = std::vector<Key>;

Key k(std::string_view name) {
  return test_keys::key(name);
}
Key ch(char c) {
  return Key::ordinary(static_cast<unsigned char>(c));
}

void held(HeldKeys& keys, Keys decoded) {
  keys.add(decoded);
  EXPECT_TRUE(decoded.empty());
}

Keys take(HeldKeys& keys) {
  Keys out;
  keys.take(out);
  return out;
}

TEST(HeldKeys, AFunctionKeyGoesAloneAheadOfTheKeysHeldBeforeIt) {
  HeldKeys keys;
  held(keys, {ch('1'), ch('2'), k("F1"), ch('3'), k("Ctrl+F10"), k("Enter")});
  EXPECT_EQ(take(keys), Keys{k("F1")});
  EXPECT_EQ(take(keys), Keys{k("Ctrl+F10")});
  EXPECT_EQ(take(keys), (Keys{ch('1'), ch('2'), ch('3'), k("Enter")}));
  EXPECT_TRUE(keys.empty());
}

TEST(HeldKeys, AClickEndsWhatOneTakeHandsOver) {
  HeldKeys keys;
  held(keys, {ch('1'), Key::click(1, 3), ch('2')});
  EXPECT_EQ(take(keys), (Keys{ch('1'), Key::click(1, 3)}));
  EXPECT_EQ(take(keys), Keys{ch('2')});
}

TEST(HeldKeys, OneTakeHandsOverABoundedChunk) {
  HeldKeys keys;
  held(keys, Keys(HeldKeys::kChunk + 10, ch('7')));
  EXPECT_EQ(take(keys).size(), HeldKeys::kChunk);
  EXPECT_EQ(take(keys).size(), 10u);
}

TEST(HeldKeys, AFloodIsHeldWithinItsLimitsAndTheFunctionKeysInItStayInOrder) {
  HeldKeys keys;
  Keys flood(HeldKeys::kOrdinaryLimit, ch('5'));
  flood.push_back(k("F10"));
  flood.push_back(ch('6'));  // one past the limit: dropped
  flood.push_back(k("F1"));
  held(keys, flood);
  EXPECT_EQ(keys.size(), HeldKeys::kOrdinaryLimit + 2);
  EXPECT_EQ(take(keys), Keys{k("F10")});
  EXPECT_EQ(take(keys), Keys{k("F1")});
  std::size_t ordinary = 0;
  for (Keys chunk = take(keys); !chunk.empty(); chunk = take(keys)) {
    for (const Key& key : chunk) EXPECT_EQ(key, ch('5'));
    ordinary += chunk.size();
  }
  EXPECT_EQ(ordinary, HeldKeys::kOrdinaryLimit);
  // Taken, they leave room for more.
  held(keys, {ch('8')});
  EXPECT_EQ(take(keys), Keys{ch('8')});

  Keys functions(HeldKeys::kTrappedLimit + 5, k("F2"));
  held(keys, functions);
  EXPECT_EQ(keys.size(), HeldKeys::kTrappedLimit);
}

}  // namespace
}  // namespace magcircuit
