#pragma once
// A dictionary for data assets. The serialiser stores only keyData and valueData; the two
// callbacks mirror the pairs into them and back. Derive one concrete class per key and value type.
//
// The JSON path keeps the same two lists, { "keyData": [...], "valueData": [...] }, and runs the
// callbacks itself: LoadJson rebuilds the pairs after reading, WriteJson mirrors them before
// writing. Keys and values go through JsonValue<T>.
//
// Pairs enumerate in insertion order (overwriting a value keeps its place; a removed key that
// comes back goes to the end), so the mirrored lists come out in a stable, readable order.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Quillmere/QMHelpers/SerializationHelpers/JsonValue.h"
#include "Quillmere/QMHelpers/SerializationHelpers/JsonWriter.h"
#include "engine/assets/JsonReader.h"

namespace Quillmere::QMHelpers::SerializationHelpers {

template <typename TKey, typename TValue>
class SerializedDictionary {
 public:
  using Entry = std::pair<TKey, TValue>;

  virtual ~SerializedDictionary() = default;

  // The value for key, inserted value-initialised at the end when missing.
  TValue& operator[](const TKey& key) {
    auto found = _indexByKey.find(key);
    if (found != _indexByKey.end()) return _entries[found->second].second;
    return Append(key, TValue{});
  }
  // Throws std::out_of_range when key is missing.
  const TValue& At(const TKey& key) const {
    auto found = _indexByKey.find(key);
    if (found == _indexByKey.end()) throw std::out_of_range("SerializedDictionary: key not found");
    return _entries[found->second].second;
  }
  // Inserts or overwrites.
  void Set(const TKey& key, const TValue& value) {
    auto found = _indexByKey.find(key);
    if (found != _indexByKey.end()) _entries[found->second].second = value;
    else Append(key, value);
  }
  // Throws std::invalid_argument when key is already there.
  void Add(const TKey& key, const TValue& value) {
    if (ContainsKey(key)) throw std::invalid_argument("SerializedDictionary: key already present");
    Append(key, value);
  }
  bool Remove(const TKey& key) {
    auto found = _indexByKey.find(key);
    if (found == _indexByKey.end()) return false;
    std::size_t index = found->second;
    _indexByKey.erase(found);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < _entries.size(); ++i) _indexByKey[_entries[i].first] = i;
    return true;
  }
  bool ContainsKey(const TKey& key) const { return _indexByKey.contains(key); }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto found = _indexByKey.find(key);
    if (found == _indexByKey.end()) return false;
    value = _entries[found->second].second;
    return true;
  }
  int Count() const { return static_cast<int>(_entries.size()); }
  void Clear() {
    _entries.clear();
    _indexByKey.clear();
  }

  auto begin() const { return _entries.cbegin(); }
  auto end() const { return _entries.cend(); }

  // Called by the serialiser before it writes the object.
  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const Entry& entry : _entries) {
      keyData.push_back(entry.first);
      valueData.push_back(entry.second);
    }
  }

  // Called by the serialiser after it has read the lists. Pairs beyond the shorter list are
  // ignored and a repeated key keeps its last value; the lists themselves stay as read.
  void OnAfterDeserialize() {
    Clear();
    for (std::size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) Set(keyData[i], valueData[i]);
  }

  // Reads both lists, then OnAfterDeserialize. Bad data throws engine::DataError naming the
  // field and leaves this dictionary as it was.
  void LoadJson(const engine::JsonReader& node) {
    std::vector<TKey> keys = ReadJsonList<TKey>(node["keyData"]);
    std::vector<TValue> values = ReadJsonList<TValue>(node["valueData"]);
    keyData = std::move(keys);
    valueData = std::move(values);
    OnAfterDeserialize();
  }

  // OnBeforeSerialize, then both lists.
  void WriteJson(JsonWriter& writer) {
    OnBeforeSerialize();
    writer.BeginObject().Key("keyData");
    WriteJsonList(writer, keyData);
    writer.Key("valueData");
    WriteJsonList(writer, valueData);
    writer.EndObject();
  }

  // The serialised form. Only the serialiser and the two callbacks above should touch them.
  std::vector<TKey> keyData;
  std::vector<TValue> valueData;

 protected:
  SerializedDictionary() = default;
  SerializedDictionary(const SerializedDictionary&) = default;
  SerializedDictionary(SerializedDictionary&&) = default;
  SerializedDictionary& operator=(const SerializedDictionary&) = default;
  SerializedDictionary& operator=(SerializedDictionary&&) = default;

 private:
  TValue& Append(const TKey& key, const TValue& value) {
    _entries.emplace_back(key, value);
    _indexByKey.emplace(key, _entries.size() - 1);
    return _entries.back().second;
  }

  std::vector<Entry> _entries;
  std::unordered_map<TKey, std::size_t> _indexByKey;
};

}  // namespace Quillmere::QMHelpers::SerializationHelpers
