// SPDX-License-Identifier: MIT
#include "entry/big_natural.h"

#include <algorithm>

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

void BigNatural::add(std::uint32_t term) {
  std::uint64_t carry = term;
  for (std::size_t i = 0; carry != 0; ++i) {
    if (i == limbs_.size()) limbs_.push_back(0);
    const std::uint64_t sum = std::uint64_t{limbs_[i]} + carry;
    limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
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

void BigNatural::subtract(const BigNatural& smaller) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t diff = std::int64_t{limbs_[i]} - borrow;
    if (i < smaller.limbs_.size()) diff -= smaller.limbs_[i];
    borrow = diff < 0 ? 1 : 0;
    limbs_[i] = static_cast<std::uint32_t>(diff + (borrow << 32));
  }
  trim();
}

int BigNatural::bitLength() const {
  if (limbs_.empty()) return 0;
  int top = 0;
  for (std::uint32_t v = limbs_.back(); v != 0; v >>= 1) ++top;
  return static_cast<int>(limbs_.size() - 1) * 32 + top;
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

int compare(const BigNatural& a, const BigNatural& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

BigNatural power(std::uint32_t base, int exponent) {
  BigNatural result(1);
  for (int i = 0; i < exponent; ++i) result.multiplyBy(base);
  return result;
}

}  // namespace magcircuit
