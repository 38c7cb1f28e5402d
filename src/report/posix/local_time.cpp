// SPDX-License-Identifier: MIT
#include "report/local_time.h"

namespace magcircuit {

std::tm localTimeOf(std::time_t moment) {
  std::tm parts{};
  localtime_r(&moment, &parts);
  return parts;
}

}  // namespace magcircuit
