// SPDX-License-Identifier: MIT
#include "terminal/tone_samples.h"

#include <cmath>

#include "terminal/tone_queue.h"

namespace magcircuit {
namespace {

// A square wave is loud; a quarter of full scale is enough for a beep.
constexpr std::int16_t kAmplitude = 8000;

}  // namespace

std::vector<std::int16_t> toneSamples(unsigned rate) {
  const double seconds = std::chrono::duration<double>(kToneLength).count();
  const auto count = static_cast<std::size_t>(std::lround(seconds * rate));
  std::vector<std::int16_t> samples(count);
  for (std::size_t n = 0; n < count; ++n) {
    // The phase in periods, from the sample's own time, so that no error
    // builds up over the tone.
    const double phase = static_cast<double>(n) * kToneHz / rate;
    const bool firstHalf = phase - std::floor(phase) < 0.5;
    samples[n] = firstHalf ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
  }
  return samples;
}

}  // namespace magcircuit
