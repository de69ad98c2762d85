/*
 * Reads the production table and the four upgrade branches from the TuningData folder into shared,
 * read-only objects.
 */
#include "Tunnelwick/Scripts/TuningData/TuningTables.h"

namespace Tunnelwick::TuningData {

TuningTables TuningTables::Load(const std::filesystem::path& assetRoot) {
  std::filesystem::path folder = assetRoot / "TuningData";
  auto branch = [&](const char* file) {
    return std::make_shared<const UpgradeBranch>(UpgradeBranch::Load(folder / file));
  };
  // Filled as a local, so an exception from a later file drops the tables already loaded and the
  // caller gets no partial set.
  TuningTables tables;
  tables.productionConfig =
      std::make_shared<const TuningData::ProductionConfig>(ProductionConfig::Load(folder / "ProductionConfig.json"));
  tables.antCountUpgrades = branch("AntCountUpgrades.json");
  tables.mealProductionUpgrades = branch("MealProductionUpgrades.json");
  tables.goldMultiplierUpgrades = branch("GoldMultiplierUpgrades.json");
  tables.mealMultiplierUpgrades = branch("MealMultiplierUpgrades.json");
  return tables;
}

}  // namespace Tunnelwick::TuningData
