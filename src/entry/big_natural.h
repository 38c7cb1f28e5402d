// SPDX-License-Identifier: MIT
#pragma once
// Whole numbers of any size, with just the operations that the exact
// decimal digits of a floating-point value need.
#include <cstdint>
#include <string>
#include <vector>

namespace magcircuit {

class BigNatural {
 public:
  BigNatural() = default;
  explicit BigNatural(std::uint64_t value);

  void multiplyBy(std::uint32_t factor);
  void shiftLeft(int bits);
  bool isZero() const { return limbs_.empty(); }
  // Its decimal digits, without leading zeros ("0" for zero).
  std::string decimalDigits() const;

 private:
  std::uint32_t divideBy(std::uint32_t divisor);  // returns the remainder
  void trim();

  std::vector<std::uint32_t> limbs_;  // least significant first, no zero on top
};

}  // namespace magcircuit
