#pragma once
// The tuning tables the game loads once at start-up, shared read-only by every scene load.
//
// Under the asset root: TuningData/ProductionConfig.json and the four upgrade branches
// TuningData/AntCountUpgrades.json, MealProductionUpgrades.json, GoldMultiplierUpgrades.json and
// MealMultiplierUpgrades.json.
#include <filesystem>
#include <memory>

#include "Tunnelwick/Scripts/TuningData/ProductionConfig.h"
#include "Tunnelwick/Scripts/TuningData/UpgradeBranch.h"

namespace Tunnelwick::TuningData {

struct TuningTables {
  std::shared_ptr<const TuningData::ProductionConfig> productionConfig;
  std::shared_ptr<const UpgradeBranch> antCountUpgrades;
  std::shared_ptr<const UpgradeBranch> mealProductionUpgrades;
  std::shared_ptr<const UpgradeBranch> goldMultiplierUpgrades;
  std::shared_ptr<const UpgradeBranch> mealMultiplierUpgrades;

  // Loads every table; the first bad or missing file throws engine::DataError naming it.
  static TuningTables Load(const std::filesystem::path& assetRoot);
};

}  // namespace Tunnelwick::TuningData
