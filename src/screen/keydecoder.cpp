// Minimal decoder: plain bytes only. Replaced by the full decoder.
#include "screen/keydecoder.h"

namespace magcircuit {

TerminalFlavor flavorFromTerm(std::string_view) { return TerminalFlavor::Xterm; }

void KeyDecoder::feed(std::string_view bytes, Clock::time_point, std::vector<Key>& out) {
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b == 0x7F) b = 8;
    if (b == '\n') b = '\r';
    out.push_back(Key::ordinary(b));
  }
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const { return std::nullopt; }

void KeyDecoder::expire(Clock::time_point, std::vector<Key>&) {}

}  // namespace magcircuit
