// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <unistd.h>

#include "report/temporary_registry.h"

namespace magcircuit {

void removeTemporaryNow(const char* path, int folder, const char* leaf) {
  if (folder >= 0) {
    ::unlinkat(folder, leaf, 0);
  } else {
    ::unlink(path);
  }
}

}  // namespace magcircuit
