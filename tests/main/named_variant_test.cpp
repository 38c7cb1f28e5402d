// SPDX-License-Identifier: MIT
// Windows hands a file dropped onto the program over as its only argument:
// only such a line is taken for a variant dropped.
#include "main/named_variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace magcircuit {
namespace {

TEST(NamedVariant, OnlyALoneTomlFileIsADroppedVariant) {
  struct Case {
    std::vector<const char*> args;
    bool dropped;
  };
  const Case cases[] = {
      {{"C:\\Users\\s\\v07.toml"}, true},
      {{"V07.TOML"}, true},
      {{"v07.toml.csv"}, false},
      {{"--variant=v07.toml"}, false},
      {{"-v07.toml"}, false},
      {{"v07.toml", "v08.toml"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"magcircuit.exe"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(argv));
    EXPECT_EQ(isDroppedVariant(static_cast<int>(argv.size()), argv.data()), c.dropped);
  }
}

}  // namespace
}  // namespace magcircuit
