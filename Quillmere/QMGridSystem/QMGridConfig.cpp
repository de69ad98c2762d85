/*
 * Builds a grid configuration from JSON by starting with an object that holds the defaults and
 * calling a setter for each field found. A field passes through a shared array reader, which
 * checks kind and length before converting the elements. Size and ScreenFitRatio then get a range
 * check, made before their setters run. Because the object under construction is local, a failure
 * part-way leaves no half-filled configuration behind.
 */
#include "Quillmere/QMGridSystem/QMGridConfig.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/assets/JsonReader.h"

namespace Quillmere::QMGridSystem {
namespace {

// An array of exactly N numbers.
template <std::size_t N, typename Read>
auto Numbers(const engine::JsonReader& field, Read read) {
  if (!field.IsArray() || field.Size() != N) field.Fail("must be an array of " + std::to_string(N) + " numbers");
  // The decltype operand is never evaluated, so it only picks int or float from the read function.
  std::array<decltype(read(field[0])), N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = read(field[i]);
  return out;
}

float ReadFloat(const engine::JsonReader& r) { return r.Float(); }
int ReadInt(const engine::JsonReader& r) { return r.Int(); }

// Empty means only that the field is absent; one that is present but malformed fails instead of
// falling back to the default.
std::optional<engine::Vector2> FindVector2(const engine::JsonReader& document, const char* name) {
  std::optional<engine::JsonReader> field = document.Find(name);
  if (!field) return std::nullopt;
  auto v = Numbers<2>(*field, ReadFloat);
  return engine::Vector2{v[0], v[1]};
}

}  // namespace

QMGridConfig QMGridConfig::Load(const std::filesystem::path& file) { return FromJson(engine::JsonReader::Load(file)); }

QMGridConfig QMGridConfig::FromJson(const engine::JsonReader& document) {
  if (!document.IsObject()) document.Fail("must be an object");
  QMGridConfig config;
  if (std::optional<engine::JsonReader> field = document.Find("Size")) {
    auto v = Numbers<2>(*field, ReadInt);
    // Failing on the element, not the array, pins the error down: [4, 0] is reported at index 1.
    for (std::size_t i = 0; i < 2; ++i)
      if (v[i] < 1) (*field)[i].Fail("a board needs at least 1 column and 1 row, not " + std::to_string(v[i]));
    config.SetSize({v[0], v[1]});
  }
  if (auto v = FindVector2(document, "Padding")) config.SetPadding(*v);
  if (std::optional<engine::JsonReader> field = document.Find("Margin")) {
    auto v = Numbers<4>(*field, ReadFloat);
    // [1, 2, 3, 4] gives horizontal margins 1 and 3, vertical ones 2 and 4.
    config.SetMargin({v[0], v[1], v[2], v[3]});
  }
  if (std::optional<engine::JsonReader> field = document.Find("ScreenFitRatio")) {
    auto v = Numbers<2>(*field, ReadFloat);
    // Written as a negated "greater than" so that NaN, which fails every comparison, is rejected
    // too.
    for (std::size_t i = 0; i < 2; ++i)
      if (!(v[i] > 0.0f)) (*field)[i].Fail("the share of the screen must be above 0, not " + std::to_string(v[i]));
    config.SetScreenFitRatio({v[0], v[1]});
  }
  if (auto v = FindVector2(document, "ScreenPositionRatio")) config.SetScreenPositionRatio(*v);
  if (auto v = FindVector2(document, "ScreenPivot")) config.SetScreenPivot(*v);
  return config;
}

}  // namespace Quillmere::QMGridSystem
