// SPDX-License-Identifier: MIT
#pragma once
// Whole numbers of any size, with just the operations that exact decimal
// and binary conversions of floating-point values need.
#include <cstdint>
#include <string>
#include <vector>

namespace magcircuit {

class BigNatural {
 public:
  BigNatural() = default;
  explicit BigNatural(std::uint64_t value);

  void multiplyBy(std::uint32_t factor);
  void add(std::uint32_t term);
  void shiftLeft(int bits);
  void subtract(const BigNatural& smaller);  // *this >= smaller
  int bitLength() const;
  bool isZero() const { return limbs_.empty(); }
  // Its decimal digits, without leading zeros ("0" for zero).
  std::string decimalDigits() const;

  friend int compare(const BigNatural& a, const BigNatural& b);

 private:
  std::uint32_t divideBy(std::uint32_t divisor);  // returns the remainder
  void trim();

  std::vector<std::uint32_t> limbs_;  // least significant first, no zero on top
};

// b raised to the power n.
BigNatural power(std::uint32_t base, int exponent);

}  // namespace magcircuit
