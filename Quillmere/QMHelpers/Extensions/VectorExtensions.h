#pragma once
#include <optional>

#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"

namespace Quillmere::QMHelpers::Extensions {

// A Vector2Int here is often a (min, max) range and a Vector2 a (from, to) pair.
class VectorExtensions {
 public:
  static constexpr engine::Vector2 ToXZ(engine::Vector3 self) { return {self.x, self.z}; }
  static constexpr engine::Vector2 ToXY(engine::Vector3 self) { return {self.x, self.y}; }
  static constexpr int Min(engine::Vector2Int self) { return self.x < self.y ? self.x : self.y; }

  static constexpr engine::Vector3 Clone(engine::Vector3 self, std::optional<float> x = std::nullopt,
                                         std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt) {
    return {x.value_or(self.x), y.value_or(self.y), z.value_or(self.z)};
  }
  static constexpr engine::Vector2 Clone(engine::Vector2 self, std::optional<float> x = std::nullopt,
                                         std::optional<float> y = std::nullopt) {
    return {x.value_or(self.x), y.value_or(self.y)};
  }

  // A draw in [x, y] with includeY, in [x, y) without; x <= y is expected.
  static int PickRandom(engine::Vector2Int self, bool includeY = true);

  // Both ends included, the pair in either order.
  static constexpr bool IsInRange(engine::Vector2Int self, int i) {
    int low = self.x < self.y ? self.x : self.y;
    int high = self.x < self.y ? self.y : self.x;
    return low <= i && i <= high;
  }

  // From x to y, t clamped to [0, 1].
  static constexpr float Lerp(engine::Vector2 self, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return self.x + (self.y - self.x) * t;
  }

  // Moves a by b in the plane; z stays.
  static constexpr engine::Vector3 Sum(engine::Vector3 a, engine::Vector2 b) { return {a.x + b.x, a.y + b.y, a.z}; }
};

}  // namespace Quillmere::QMHelpers::Extensions
