// SPDX-License-Identifier: MIT
#include "report/temporary_registry.h"

#include <array>
#include <atomic>
#include <cstring>

#include "report/platform_limits.h"

namespace magcircuit {
namespace {

// A handler reads these from any thread at any moment: a place's name is
// complete before the place says so, and a place is taken by one writer.
enum Use : int { Free, Filling, Noted };
struct Place {
  std::atomic<int> use{Free};
  char path[kLongestPath + 1];
};
// One temporary per report file is written at a time.
std::array<Place, 8> gPlaces;

static_assert(std::atomic<int>::is_always_lock_free, "read from signal handlers");

}  // namespace

int rememberTemporary(const std::string& path) {
  if (path.size() > kLongestPath) return -1;
  for (std::size_t k = 0; k < gPlaces.size(); ++k) {
    int expected = Free;
    if (!gPlaces[k].use.compare_exchange_strong(expected, Filling)) continue;
    std::memcpy(gPlaces[k].path, path.c_str(), path.size() + 1);
    gPlaces[k].use.store(Noted, std::memory_order_release);
    return static_cast<int>(k);
  }
  return -1;
}

void forgetTemporary(int place) {
  if (place >= 0) gPlaces[static_cast<std::size_t>(place)].use.store(Free);
}

void removeRememberedTemporaries() {
  for (Place& place : gPlaces) {
    if (place.use.load(std::memory_order_acquire) != Noted) continue;
    removeTemporaryNow(place.path);
  }
}

}  // namespace magcircuit
