#include "Quillmere/QMHelpers/Class/BoolMatrix.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "Quillmere/QMHelpers/SerializationHelpers/JsonValue.h"
#include "Quillmere/QMHelpers/SerializationHelpers/JsonWriter.h"
#include "engine/assets/JsonReader.h"

namespace Quillmere::QMHelpers::Class {
namespace {

int CheckedLength(int length) {
  if (length < 0) throw std::invalid_argument("BoolMatrix: negative length");
  return length;
}

}  // namespace

BoolMatrix::BoolMatrix(int width, int height)
    : values(static_cast<std::size_t>(CheckedLength(width)) * static_cast<std::size_t>(CheckedLength(height)), false),
      width(width), height(height) {}

BoolMatrix::BoolMatrix(const BoolMatrix& boolMatrix)
    : values(static_cast<std::size_t>(boolMatrix.width) * static_cast<std::size_t>(boolMatrix.height)),
      width(boolMatrix.width), height(boolMatrix.height) {
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = boolMatrix.values.at(i);
}

// Takes the list and lengths as they are; the caller must make them agree.
BoolMatrix::BoolMatrix(std::vector<bool> values, int width, int height)
    : values(std::move(values)), width(width), height(height) {}

std::vector<bool>::reference BoolMatrix::operator()(int x, int y) { return values.at(FlatIndex(x, y)); }

bool BoolMatrix::operator()(int x, int y) const { return values.at(FlatIndex(x, y)); }

// With width 4, cell (1, 2) is at 1 + 2 * 4 = 9.
std::size_t BoolMatrix::FlatIndex(int x, int y) const {
  // Computed wide so that no product wraps into the array; a negative index becomes huge and fails.
  std::int64_t index = static_cast<std::int64_t>(x) + static_cast<std::int64_t>(y) * width;
  return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
}

BoolMatrix BoolMatrix::FromJson(const engine::JsonReader& node) {
  // Zero passes; a negative length is reported at its own field.
  auto length = [&](const char* field) {
    engine::JsonReader reader = node[field];
    int value = reader.Int();
    if (value < 0) reader.Fail("a length cannot be negative, found " + std::to_string(value));
    return value;
  };
  int w = length("width");
  int h = length("height");
  return BoolMatrix(SerializationHelpers::ReadJsonList<bool>(node["values"]), w, h);
}

// The keys must stay the ones FromJson looks up.
void BoolMatrix::WriteJson(SerializationHelpers::JsonWriter& writer) const {
  writer.BeginObject().Key("values");
  SerializationHelpers::WriteJsonList(writer, values);
  writer.Key("width").Int(width).Key("height").Int(height).EndObject();
}

}  // namespace Quillmere::QMHelpers::Class
