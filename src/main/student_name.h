// SPDX-License-Identifier: MIT
#pragma once
// Who did the work, as the record and the report files name them: one
// rule for the command line's --student and the page's field.
#include <string_view>

namespace magcircuit {

// A name of 1 to 100 characters, in UTF-8 and without control characters,
// which would act on the terminal the record is left on.
bool isStudentName(std::string_view name);

}  // namespace magcircuit
