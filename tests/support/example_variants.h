// SPDX-License-Identifier: MIT
#pragma once
// The variant files of examples/variants/, as the tests see them.
#include <string>
#include <vector>

namespace magcircuit::test {

struct ExampleVariant {
  std::string name;  // the file's name
  std::string text;
};

const std::vector<ExampleVariant>& exampleVariants();

}  // namespace magcircuit::test
