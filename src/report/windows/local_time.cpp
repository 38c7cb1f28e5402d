// SPDX-License-Identifier: MIT
#include "report/local_time.h"

namespace magcircuit {

std::tm localTimeOf(std::time_t moment) {
  std::tm parts{};
  localtime_s(&parts, &moment);
  return parts;
}

}  // namespace magcircuit
