// SPDX-License-Identifier: MIT
#pragma once
// What the file system of the platform the program is built for takes:
// kLongestPath (bytes of UTF-8 in a path) and kPathSeparators.
#ifdef _WIN32
#include "report/windows/limits.h"
#else
#include "report/posix/limits.h"
#endif
