// SPDX-License-Identifier: MIT
#pragma once
// The variant a calculation is held against (--variant FILE, or on Windows
// a variant file dropped onto the program), read before the screen is
// taken and handed to the record and the report files.
#include <optional>
#include <string>

#include "main/command_line.h"

namespace magcircuit {

// Reads the variant `line` names and hands it out for the run; the
// sentence that refuses it, or nothing (also when none is named).
std::optional<std::string> handOutNamedVariant(const CommandLine& line);

// Whether the arguments are one variant file and nothing else, as Windows
// passes a file dropped onto the program: a name ending in .toml that is
// no option.
bool isDroppedVariant(int argc, const char* const* argv);

}  // namespace magcircuit
