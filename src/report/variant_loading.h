// SPDX-License-Identifier: MIT
#pragma once
// Variant files named on the command line (--variant FILE, --variants
// FOLDER), read with the protections of the checker's files: opened
// without blocking, read only when regular, and refused unread past the
// size no variant reaches. A refusal is a sentence that names the file
// (escaped), the line and the reason, for the program to print before it
// does anything else.
#include <string>
#include <variant>
#include <vector>

#include "report/variant_file.h"

namespace magcircuit {

std::variant<Variant, std::string> loadVariant(const std::string& path);

// Every variant of a folder (each file named *.toml, by name); refused as a
// whole when one file is, when two give the same id, or when it holds none.
std::variant<std::vector<Variant>, std::string> loadVariantFolder(const std::string& folder);

// Whether a name is a variant file's by its ending (.toml, any case).
bool namesAVariantFile(const std::string& path);

}  // namespace magcircuit
