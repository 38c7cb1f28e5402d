// SPDX-License-Identifier: MIT
#include "entry/big_natural.h"

namespace magcircuit {

BigNatural::BigNatural(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

void BigNatural::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

void BigNatural::multiplyBy(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs_) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  trim();
}

void BigNatural::shiftLeft(int bits) {
  if (isZero() || bits <= 0) return;
  const auto whole = static_cast<std::size_t>(bits / 32);
  const int part = bits % 32;
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  limbs_.insert(limbs_.begin(), whole, 0);
}

std::uint32_t BigNatural::divideBy(std::uint32_t divisor) {
  std::uint64_t rest = 0;
  for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
    const std::uint64_t current = (rest << 32) | *it;
    *it = static_cast<std::uint32_t>(current / divisor);
    rest = current % divisor;
  }
  trim();
  return static_cast<std::uint32_t>(rest);
}

std::string BigNatural::decimalDigits() const {
  if (isZero()) return "0";
  constexpr std::uint32_t kChunk = 1'000'000'000;  // nine digits at a time
  BigNatural rest = *this;
  std::string reversed;
  while (!rest.isZero()) {
    std::uint32_t chunk = rest.divideBy(kChunk);
    for (int i = 0; i < 9; ++i) {
      reversed += static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
  }
  while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
  return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace magcircuit
