#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t Random::NextUInt() { return static_cast<std::uint32_t>(Generator()()); }

std::uint32_t Random::Below(std::uint32_t bound) {
  // Rejection keeps the draw exactly uniform; a distribution object would tie results to the library.
  std::uint32_t limit = static_cast<std::uint32_t>(-bound) % bound;
  for (;;) {
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * bound;
    if (static_cast<std::uint32_t>(m) >= limit) return static_cast<std::uint32_t>(m >> 32);
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  std::int64_t span = static_cast<std::int64_t>(maxExclusive) - minInclusive;
  if (span == 0) return minInclusive;
  if (span > 0)
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(span))));
  return static_cast<int>(minInclusive - static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(-span))));
}

float Random::value() {
  // 2^24 + 1 evenly spaced values so that both 0 and 1 can come out.
  constexpr std::uint32_t steps = (1u << 24) + 1u;
  return static_cast<float>(Below(steps)) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = value();
  float r = minInclusive + (maxInclusive - minInclusive) * t;
  if (t >= 1.0f) return maxInclusive;  // keep the top end exact despite rounding
  return r;
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
