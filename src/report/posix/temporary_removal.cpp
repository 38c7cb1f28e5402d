// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "report/temporary_registry.h"

namespace magcircuit {

void removeTemporaryNow(const char* path) {
  ::unlink(path);
}

}  // namespace magcircuit
