// SPDX-License-Identifier: MIT
#pragma once
// A file read only when it is a regular file. It is opened first, without
// blocking (opening a FIFO would wait for a writer), and then what was
// opened is checked: a FIFO or a device swapped in after a check by name
// is never read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace magcircuit {

// Hands the file's bytes to `take` piece by piece, until the end or until
// `take` returns false. None when it was read; else why it could not be
// ("not a regular file", the system's reason), in the user's language.
std::optional<std::string> readRegularFile(const std::string& path,
                                           const std::function<bool(std::string_view)>& take);

}  // namespace magcircuit
