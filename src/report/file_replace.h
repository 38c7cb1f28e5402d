// SPDX-License-Identifier: MIT
#pragma once
// Writing a file whole, so that a reader (or a power cut) never finds half
// of it: the new contents go to a temporary file in the same folder, are
// flushed to the disk and then renamed over the old file.
#include <optional>
#include <string>
#include <string_view>

namespace magcircuit {

// The reason the file could not be written (the system's words), or
// nothing when it now holds `contents`. The old file, if any, is then left
// as it was and no temporary file stays behind.
std::optional<std::string> replaceFile(const std::string& path, std::string_view contents);

}  // namespace magcircuit
