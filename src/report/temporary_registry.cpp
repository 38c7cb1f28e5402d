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
  int folder = -1;
  std::size_t leaf = 0;  // where the name begins in the path
  // A temporary's name is longer than its file's, which may be as long as
  // any path.
  char path[kLongestPath + 64];
};
// One temporary per report file is written at a time, and at the start
// each replaced file is kept under one until every file is in place.
std::array<Place, 8> gPlaces;

static_assert(std::atomic<int>::is_always_lock_free, "read from signal handlers");

}  // namespace

int rememberTemporary(const std::string& path, int folder) {
  if (path.size() >= sizeof(Place::path)) return -1;
  for (std::size_t k = 0; k < gPlaces.size(); ++k) {
    int expected = Free;
    if (!gPlaces[k].use.compare_exchange_strong(expected, Filling)) continue;
    std::memcpy(gPlaces[k].path, path.c_str(), path.size() + 1);
    gPlaces[k].folder = folder;
    const std::size_t slash = path.find_last_of(kPathSeparators);
    gPlaces[k].leaf = slash == std::string::npos ? 0 : slash + 1;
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
    removeTemporaryNow(place.path, place.folder, place.path + place.leaf);
  }
}

}  // namespace magcircuit
