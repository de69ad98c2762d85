#pragma once
// Integer 2D vector: grid cells, ranges given as (min, max) pairs.
#include <cstddef>
#include <functional>

namespace engine {

struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  constexpr bool operator==(const Vector2Int&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::Vector2Int> {
  std::size_t operator()(const engine::Vector2Int& v) const noexcept {
    auto ux = static_cast<std::size_t>(static_cast<unsigned>(v.x));
    auto uy = static_cast<std::size_t>(static_cast<unsigned>(v.y));
    return ux * 0x9E3779B97F4A7C15ull ^ (uy + 0x632BE59BD9B4E019ull + (ux << 6) + (ux >> 2));
  }
};
