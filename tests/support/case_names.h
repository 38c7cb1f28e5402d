// SPDX-License-Identifier: MIT
#pragma once
// Parameterised cases that carry a name show by that name, both in the
// test's own name (CaseName, for INSTANTIATE_TEST_SUITE_P) and where
// GoogleTest prints the parameter (PrintTo), instead of as raw bytes.
// A test file brings PrintTo into the namespace of its case types with
// `using test::PrintTo;`, where GoogleTest looks for it.
#include <ostream>
#include <string>
#include <string_view>

namespace magcircuit::test {

template <typename Case>
concept NamedCase = requires(const Case& c) {
  std::string_view(c.name);
};

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace magcircuit::test
