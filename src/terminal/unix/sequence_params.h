// SPDX-License-Identifier: MIT
#pragma once
// The numeric parameters of a terminal's control sequence, as the key
// decoder reads them.
#include <array>

namespace magcircuit {

// The numeric parameters of a control sequence, read as its bytes arrive.
// Only the first few fields are kept; each field keeps its first sub-parameter.
struct SequenceParams {
  std::array<int, 4> value{};
  int fields = 1;
  bool any = false;
  bool inSub = false;

  void add(unsigned char byte) {
    any = true;
    if (byte == ';') {
      ++fields;
      inSub = false;
    } else if (byte == ':') {
      inSub = true;
    } else if (byte >= '0' && byte <= '9' && !inSub && fields <= int(value.size())) {
      int& v = value[fields - 1];
      if (v < 100000) v = v * 10 + (byte - '0');
    }
  }
  int at(int field) const { return field < fields && field < int(value.size()) ? value[field] : 0; }
};

}  // namespace magcircuit
