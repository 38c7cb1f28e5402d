// SPDX-License-Identifier: MIT
#include <windows.h>

#include "report/temporary_registry.h"
#include "report/windows/wide_path.h"

namespace magcircuit {

// The console's control handler runs on a thread of its own, not in a
// signal handler: it may convert the name.
void removeTemporaryNow(const char* path, int, const char*) {
  ::DeleteFileW(systemPath(path).c_str());
}

}  // namespace magcircuit
