// SPDX-License-Identifier: MIT
#pragma once
// The numeric parameters of a terminal's control sequence, as the key
// decoder reads them.
#include <array>

namespace magcircuit {

// The numeric parameters of a control sequence, read as its bytes arrive.
// Only the first few fields are kept; each field keeps its first
// sub-parameter, and the second field's second one is the kitty keyboard
// protocol's event type (1 press, 2 repeat, 3 release; none is a press).
struct SequenceParams {
  static constexpr int kRelease = 3;
  std::array<int, 4> value{};
  int fields = 1;
  int event = 0;
  bool any = false;
  int sub = 0;  // the sub-parameter being read in the current field

  void add(unsigned char byte) {
    any = true;
    if (byte == ';') {
      ++fields;
      sub = 0;
    } else if (byte == ':') {
      ++sub;
    } else if (byte >= '0' && byte <= '9') {
      int* v = nullptr;
      if (sub == 0 && fields <= int(value.size())) v = &value[fields - 1];
      if (sub == 1 && fields == 2) v = &event;
      if (v && *v < 100000) *v = *v * 10 + (byte - '0');
    }
  }
  int at(int field) const { return field < fields && field < int(value.size()) ? value[field] : 0; }
  bool release() const { return event == kRelease; }
};

}  // namespace magcircuit
