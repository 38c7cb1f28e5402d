// SPDX-License-Identifier: MIT
#include "session.h"

#include <string_view>

namespace magcircuit::bench {
namespace {

constexpr int kF1 = 1;
constexpr int kF10 = 10;

Key functionKey(int n) {
  return Key::extended(static_cast<unsigned char>(scan::kF1 + n - 1), n);
}

void type(std::vector<Key>& keys, std::string_view text) {
  for (char c : text) keys.push_back(Key::ordinary(static_cast<unsigned char>(c)));
}

FrameRange framesWhere(const std::vector<RecordedFrame>& frames, std::size_t keysArrived) {
  FrameRange range{frames.size(), frames.size()};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].keysArrived != keysArrived) continue;
    if (range.begin == frames.size()) range.begin = i;
    range.end = i + 1;
  }
  return range;
}

}  // namespace

// The help looked at on the first screen, the input table, the first
// approximations with their help, two iteration rows, the finish menu
// opened and left, the calculation ended with Space once the errors are
// small, and Enter at the final prompt. The fluxes are read off a soft steel
// curve, so the iteration converges as a student's would.
Session scriptedSession() {
  Session s;
  s.inputHelpKey = s.keys.size();
  s.keys.push_back(functionKey(kF1));
  s.keys.push_back(Key::ordinary(27));  // any key closes the help
  s.firstDigitKey = s.keys.size();
  type(s.keys, "200\r0.5\r150\r0.4\r100\r0.3\r");
  s.keys.push_back(functionKey(kF1));
  s.keys.push_back(Key::ordinary(27));
  type(s.keys, "50\r1.365\r40\r1.166\r30\r0.924\r");
  type(s.keys, "0.744\r.084\r-.736\r");
  type(s.keys, "0.677\r.067\r-.737\r");
  s.keys.push_back(functionKey(kF10));
  s.keys.push_back(Key::ordinary(27));  // Esc leaves the menu
  type(s.keys, " \r");
  return s;
}

FrameRange framesBeforeKeys(const std::vector<RecordedFrame>& frames) {
  return framesWhere(frames, 0);
}

FrameRange framesOfKey(const std::vector<RecordedFrame>& frames, std::size_t keyIndex) {
  return framesWhere(frames, keyIndex + 1);
}

bool isDigit(const Key& key) {
  return key.text.size() == 1 && key.text[0] >= '0' && key.text[0] <= '9';
}

}  // namespace magcircuit::bench
