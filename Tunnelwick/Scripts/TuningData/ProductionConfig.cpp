/*
 * Loads the table of meals per new ant and looks values up in it: FromJson checks each row before
 * adding it, and operator[] relies on the ascending order this gives.
 */
#include "Tunnelwick/Scripts/TuningData/ProductionConfig.h"

#include <string>

#include "engine/assets/JsonReader.h"

namespace Tunnelwick::TuningData {

int ProductionConfig::operator[](int antCount) const {
  int result = 0;
  for (const auto& [threshold, meals] : productionDictionary) {
    // With thresholds 0 and 10 giving 2 and 3 meals, 9 ants stop at 10 and keep 2, while 10 ants
    // go on to 3. A negative count stops at the first entry and gives 0.
    if (threshold > antCount) break;
    result = meals;
  }
  return result;
}

ProductionConfig ProductionConfig::Load(const std::filesystem::path& file) {
  return FromJson(engine::JsonReader::Load(file));
}

ProductionConfig ProductionConfig::FromJson(const engine::JsonReader& document) {
  ProductionConfig config;
  engine::JsonReader table = document["productionDictionary"];
  std::size_t count = table.Size(kMaxEntries);
  // A 0 from the lookup would hatch ants for nothing, for ever.
  if (count == 0) table.Fail("the table is empty, so every ant count would need 0 meals");
  int previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    engine::JsonReader entry = table[i];
    engine::JsonReader thresholdField = entry["antCount"];
    engine::JsonReader mealsField = entry["meals"];
    int threshold = thresholdField.Int(0, kMaxAntCount);
    // A colony starts with 0 visible ants, and the food bar divides by the need at that count.
    if (i == 0 && threshold != 0)
      thresholdField.Fail("the first threshold must be 0, for a colony of 0 visible ants, not " +
                          std::to_string(threshold));
    // Equal thresholds are refused too: 0, 10, 10 fails at the third entry. The first entry skips
    // this test, since previous holds no threshold yet.
    if (i > 0 && threshold <= previous)
      thresholdField.Fail("thresholds must ascend, but " + std::to_string(threshold) + " follows " +
                          std::to_string(previous));
    int meals = mealsField.Int(1, kMaxMeals);
    config.productionDictionary.Add(threshold, meals);
    previous = threshold;
  }
  return config;
}

}  // namespace Tunnelwick::TuningData
