#pragma once
// The one global random source. Seeded from the device at start-up; tests seed it with InitState.
#include <cstdint>

#include "engine/core/Vector2.h"

namespace engine {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // [min, max): the maximum is excluded; equal bounds give min. With max < min the draw lies in (max, min].
  static int Range(int minInclusive, int maxExclusive);
  // [min, max]: both ends can be drawn.
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1], both ends included.
  static float value();
  // Uniform point inside the unit circle (rejection sampled).
  static Vector2 insideUnitCircle();

 private:
  static std::uint32_t NextUInt();
  static std::uint32_t Below(std::uint32_t bound);  // uniform in [0, bound), bound > 0
};

}  // namespace engine
