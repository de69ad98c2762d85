#pragma once
// A key's value as the key-value store holds it, whatever wrote it: this game, an older build, a
// tool or a damaged file. For readers that check the kind and the range themselves.
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

struct StoredValue {
  enum class Kind { Missing, Integer, Real, Text, Other };

  Kind kind = Kind::Missing;  // Missing: no such key, or a read that failed
  std::int64_t integer = 0;   // with Integer
  double real = 0.0;          // with Real
  std::string text;           // with Text

  static StoredValue Missing() { return {}; }
  static StoredValue Integer(std::int64_t v) { return {Kind::Integer, v, 0.0, {}}; }
  static StoredValue Real(double v) { return {Kind::Real, 0, v, {}}; }
  static StoredValue Text(std::string v) { return {Kind::Text, 0, 0.0, std::move(v)}; }
  static StoredValue Other() { return {Kind::Other, 0, 0.0, {}}; }

  bool operator==(const StoredValue&) const = default;
};

}  // namespace engine
