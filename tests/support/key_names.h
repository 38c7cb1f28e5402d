// SPDX-License-Identifier: MIT
#pragma once
// Keys by the names on their keycaps ("Ctrl+F5", "Down", "Enter", "a"), for
// test logs and failure messages, instead of their scan codes.
#include <string>

#include "screen/key.h"

namespace magcircuit::test {

// The name of what CONKEY returned: one character, or code 0 and a scan code.
std::string keyName(const std::string& keyText);
std::string keyName(const Key& key);

}  // namespace magcircuit::test
