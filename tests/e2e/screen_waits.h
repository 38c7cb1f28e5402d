#pragma once
// Waits that tests share: a key sent, then a text appearing or going away,
// then drawing settled.
#include <gtest/gtest.h>

#include <string_view>

#include "e2e/harness.h"

namespace magcircuit::e2e {

inline ::testing::AssertionResult opens(PtyProgram& program, std::string_view key,
                                        std::string_view text) {
  program.send(key);
  if (!program.waitForScreenText(text) || !program.settle()) {
    return ::testing::AssertionFailure() << "\"" << text << "\" not shown:\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult closes(PtyProgram& program, std::string_view key,
                                         std::string_view text) {
  program.send(key);
  const bool gone = program.waitUntil([text](const TermScreen& s) { return !s.find(text); });
  if (!gone || !program.settle()) {
    return ::testing::AssertionFailure() << "\"" << text << "\" still shown:\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace magcircuit::e2e
