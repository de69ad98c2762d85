#pragma once
// Gold and prices are summed and multiplied in 64 bits and held at the ends of the int range
// instead of wrapping: a price that wrapped negative would turn a purchase into a gift.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tunnelwick::Data {

class SaturatingMath {
 public:
  static constexpr int ToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  static constexpr int Add(int a, int b) { return ToInt(std::int64_t{a} + b); }
  static constexpr int Subtract(int a, int b) { return ToInt(std::int64_t{a} - b); }
  // base + count × step.
  static constexpr int AddTimes(int base, int count, int step) { return ToInt(std::int64_t{base} + std::int64_t{count} * step); }
};

}  // namespace Tunnelwick::Data
