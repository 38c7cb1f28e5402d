// SPDX-License-Identifier: MIT
// Arbitrary terminal bytes, cut into reads anywhere and spread over time,
// must decode into well-formed keys and clicks and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "terminal/unix/keydecoder.h"

using namespace magcircuit;

namespace {

void checkKey(const Key& key) {
  // A mouse click: a terminal cell, no text.
  if (key.isClick()) {
    if (!key.text.empty() || key.function != 0 || key.clickRow < 1 || key.clickCol < 1) {
      std::abort();
    }
    return;
  }
  const bool ordinary = key.text.size() == 1;
  const bool extended = key.text.size() == 2 && key.text[0] == '\0';
  if (!ordinary && !extended) std::abort();
  if (key.function < 0 || key.function > 12) std::abort();
  if (key.function != 0 && !extended) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the flavour, the second seeds where reads are cut.
  const auto flavor = static_cast<TerminalFlavor>(data[0] % 3);
  std::uint32_t cuts = data[1] * 2654435761u;
  data += 2;
  size -= 2;

  KeyDecoder decoder(flavor);
  std::vector<Key> keys;
  auto now = KeyDecoder::Clock::time_point{} + std::chrono::seconds(1);
  std::size_t at = 0;
  while (at < size) {
    cuts = cuts * 1103515245u + 12345u;
    const std::size_t length = 1 + (cuts >> 16) % 16;
    const std::size_t take = length < size - at ? length : size - at;
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), take), now, keys);
    at += take;
    // Sometimes the next bytes come late enough for a pending Esc to resolve.
    now += std::chrono::milliseconds((cuts >> 8) % 40);
    if (auto deadline = decoder.deadline(); deadline && *deadline <= now) decoder.expire(now, keys);
  }
  now += std::chrono::seconds(1);
  decoder.expire(now, keys);
  // Once its deadline has passed, nothing may stay undecided.
  if (auto deadline = decoder.deadline(); deadline && *deadline <= now) std::abort();
  for (const Key& key : keys) checkKey(key);
  return 0;
}
