#pragma once
// How one value of type T goes through the JSON path: Read takes it from a node of
// engine::JsonReader (bad data throws engine::DataError naming the field), Write hands it to a
// JsonWriter. Given for bool, int, float and std::string, and for any class with
// `static T FromJson(const engine::JsonReader&)` and `void WriteJson(JsonWriter&) const`;
// other types specialise JsonValue.
#include <concepts>
#include <cstddef>
#include <ranges>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/SerializationHelpers/JsonWriter.h"
#include "engine/assets/JsonReader.h"

namespace Quillmere::QMHelpers::SerializationHelpers {

// This clang-format does not lay out requires-clauses.
// clang-format off
template <typename T>
struct JsonValue {
  static T Read(const engine::JsonReader& node)
    requires requires { { T::FromJson(node) } -> std::same_as<T>; }
  {
    return T::FromJson(node);
  }
  static void Write(JsonWriter& writer, const T& value)
    requires requires { value.WriteJson(writer); }
  {
    value.WriteJson(writer);
  }
};
// clang-format on

template <>
struct JsonValue<bool> {
  static bool Read(const engine::JsonReader& node) { return node.Bool(); }
  static void Write(JsonWriter& writer, bool value) { writer.Bool(value); }
};

template <>
struct JsonValue<int> {
  static int Read(const engine::JsonReader& node) { return node.Int(); }
  static void Write(JsonWriter& writer, int value) { writer.Int(value); }
};

template <>
struct JsonValue<float> {
  static float Read(const engine::JsonReader& node) { return node.Float(); }
  static void Write(JsonWriter& writer, float value) { writer.Float(value); }
};

template <>
struct JsonValue<std::string> {
  static std::string Read(const engine::JsonReader& node) { return node.String(); }
  static void Write(JsonWriter& writer, const std::string& value) { writer.String(value); }
};

// An array node, element by element.
template <typename T>
std::vector<T> ReadJsonList(const engine::JsonReader& node) {
  std::size_t count = node.Size();
  std::vector<T> list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) list.push_back(JsonValue<T>::Read(node[i]));
  return list;
}

template <typename List>
void WriteJsonList(JsonWriter& writer, const List& list) {
  using T = std::ranges::range_value_t<List>;  // bool for std::vector<bool>, not its proxy
  writer.BeginArray();
  for (const auto& item : list) JsonValue<T>::Write(writer, item);
  writer.EndArray();
}

}  // namespace Quillmere::QMHelpers::SerializationHelpers
