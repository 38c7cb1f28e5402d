// SPDX-License-Identifier: MIT
// Arbitrary terminal bytes, cut into reads anywhere and spread over time,
// must decode into well-formed keys and clicks and never crash; strings and
// reports made of the same bytes must give no key at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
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

// A string (OSC, DCS, APC, PM, SOS) or a private-marked control sequence
// made of the input's bytes names no key: with a typed "x" after it, the
// "x" is all that comes out, however the bytes are cut into reads.
void checkDroppedWhole(const std::uint8_t* data, std::size_t size, TerminalFlavor flavor) {
  if (size < 2) return;
  const std::string_view introducers = "]P_^X[";
  const char introducer = introducers[data[0] % introducers.size()];
  std::string bytes = std::string("\x1b") + introducer;
  if (introducer == '[') {
    bytes += "?>="[data[1] % 3];
    for (std::size_t i = 2; i < size; ++i) bytes += static_cast<char>(0x30 + data[i] % 16);
    bytes += static_cast<char>(0x40 + data[1] % 63);
  } else {
    bytes += 'a';  // a string opened by a control byte is Alt with that key
    for (std::size_t i = 2; i < size; ++i) {
      const char c = static_cast<char>(data[i]);
      if (c != '\x1b' && c != '\x07') bytes += c;
    }
    bytes += "\x1b\\";
  }
  bytes += 'x';
  KeyDecoder decoder(flavor);
  std::vector<Key> keys;
  const auto now = KeyDecoder::Clock::time_point{} + std::chrono::seconds(1);
  const std::size_t cut = data[1] % bytes.size();
  decoder.feed(std::string_view(bytes).substr(0, cut), now, keys);
  decoder.feed(std::string_view(bytes).substr(cut), now, keys);
  if (keys.size() != 1 || keys[0] != Key::ordinary('x')) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the flavour, the second seeds where reads are cut.
  const auto flavor = static_cast<TerminalFlavor>(data[0] % 3);
  std::uint32_t cuts = data[1] * 2654435761u;
  data += 2;
  size -= 2;

  checkDroppedWhole(data, size, flavor);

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
