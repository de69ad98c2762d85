#pragma once
// The meals that hatch one new ant, by the number of visible player ants: each threshold holds
// from its ant count up to the next one. Read-only once loaded.
//
// The file (JSON) keeps the thresholds as an array, in ascending order, since the lookup walks
// them in stored order:
//   { "productionDictionary": [ { "antCount": 0, "meals": 2 }, { "antCount": 10, "meals": 3 }, ... ] }
// Loading rejects a table that would give 0 meals for any ant count from 0 up (empty, a first
// threshold other than 0, a value below 1), thresholds that do not ascend, and more than
// kMaxEntries entries, thresholds above kMaxAntCount or values above kMaxMeals.
#include <cstddef>
#include <filesystem>

#include "Quillmere/QMHelpers/SerializationHelpers/SerializedDictionary.h"

namespace engine {
class JsonReader;
}

namespace Tunnelwick::TuningData {

class ProductionConfig {
 public:
  class ProductionDictionary : public Quillmere::QMHelpers::SerializationHelpers::SerializedDictionary<int, int> {};

  static constexpr std::size_t kMaxEntries = 1000;
  static constexpr int kMaxAntCount = 1000000;
  static constexpr int kMaxMeals = 1000000;

  // Ant count threshold → meals per new ant, in stored order.
  ProductionDictionary productionDictionary;

  // The value of the last threshold, in stored order, not above `antCount`; 0 below the first.
  int operator[](int antCount) const;

  // Loads and validates a file; a bad one throws engine::DataError naming the file and field.
  static ProductionConfig Load(const std::filesystem::path& file);
  static ProductionConfig FromJson(const engine::JsonReader& document);
};

}  // namespace Tunnelwick::TuningData
