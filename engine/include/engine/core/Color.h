/*
 * A plain constexpr value of four floats; nothing here clamps the channels, so callers keep them
 * in range.
 */
#pragma once
// RGBA colour, each channel 0..1.

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  // Alpha 0, unlike a default-constructed Color, which has alpha 1 and so equals black().
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
