// SPDX-License-Identifier: MIT
#pragma once
// The beep as sound-card samples.
#include <cstdint>
#include <vector>

namespace magcircuit {

// One tone at `rate` samples per second, mono: a square wave at exactly
// kToneHz for kToneLength, at a moderate volume.
std::vector<std::int16_t> toneSamples(unsigned rate);

}  // namespace magcircuit
