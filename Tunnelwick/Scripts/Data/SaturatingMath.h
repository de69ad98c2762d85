#pragma once
// Gold, prices and meals are summed and multiplied in 64 bits and held at the ends of the int
// range instead of wrapping: a price that wrapped negative would turn a purchase into a gift.
// Floats are rounded to an int the same way: a float beyond the int range has no int.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tunnelwick::Data {

class SaturatingMath {
 public:
  static constexpr int ToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  static constexpr int Add(int a, int b) { return ToInt(std::int64_t{a} + b); }
  static constexpr int Subtract(int a, int b) { return ToInt(std::int64_t{a} - b); }
  // base + count × step.
  static constexpr int AddTimes(int base, int count, int step) {
    return ToInt(std::int64_t{base} + std::int64_t{count} * step);
  }
  // The ceiling of `value`; NaN gives 0.
  static int Ceil(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp<double>(std::ceil(static_cast<double>(value)), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
  }
};

}  // namespace Tunnelwick::Data
