// SPDX-License-Identifier: MIT
#pragma once
// The unique part of a temporary file's name, shared by each platform's
// way of creating one.
#include <string>
#include <string_view>

namespace magcircuit {

// How many names are tried before creating a temporary gives up.
inline constexpr int kTemporaryTries = 100;

// Six letters or digits, different in every call and every process.
std::string uniqueLetters();

// Whether `name` (a name in a folder) is one of temporaryNameFor(`leaf`, ...).
bool isTemporaryNameOf(std::string_view name, const std::string& leaf);

// The error a rename is to fail with, as failRenameForTesting() asked; 0
// for none. Each platform's renames ask it once each.
int injectedRenameFault();

}  // namespace magcircuit
