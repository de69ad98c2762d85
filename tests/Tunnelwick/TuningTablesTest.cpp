// The tables shipped under assets/: they load, and they make a progression.
#include <gtest/gtest.h>

#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/TuningData/TuningTables.h"
#include "engine/assets/DataError.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using Tunnelwick::Data::GamePaths;
using Tunnelwick::TuningData::TuningTables;
using Tunnelwick::TuningData::UpgradeBranch;

namespace {

class TuningTablesTest : public testing_support::EngineFixture {
 protected:
  TuningTables tables = TuningTables::Load(GamePaths::AssetRoot());
};

TEST_F(TuningTablesTest, TheShippedBranchesGetDearerAndStronger) {
  const std::pair<const char*, const UpgradeBranch*> branches[] = {
      {"Ant Count", tables.antCountUpgrades.get()},
      {"Production", tables.mealProductionUpgrades.get()},
      {"Extra Gold", tables.goldMultiplierUpgrades.get()},
      {"Extra Meal", tables.mealMultiplierUpgrades.get()},
  };
  for (auto [name, branch] : branches) {
    SCOPED_TRACE(name);
    EXPECT_EQ(branch->name, name);
    EXPECT_EQ((*branch)[0]->Value, 0.0f) << "a new player owns level 0, which gives nothing";
    for (int level = 1; level < 40; ++level) {
      auto previous = (*branch)[level - 1];
      auto next = (*branch)[level];
      ASSERT_TRUE(next.has_value()) << level;
      if (level >= 2) {
        EXPECT_GT(next->Cost, previous->Cost) << "level " << level;
      }
      EXPECT_GT(next->Value, previous->Value) << "level " << level;
    }
  }
}

TEST_F(TuningTablesTest, TheShippedProductionTableCostsAtLeastOneMealFromZeroAnts) {
  const auto& production = *tables.productionConfig;
  // A colony starts with no visible ants, and the food bar divides by this.
  EXPECT_GE(production[0], 1);
  int previous = 1;
  for (int ants = 0; ants <= 1000; ++ants) {
    int meals = production[ants];
    EXPECT_GE(meals, previous) << ants;
    previous = meals;
  }
}

TEST(TuningTablesLoadTest, AMissingTableStopsLoadingNamingIt) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "TuningData");
  try {
    TuningTables::Load(dir.path());
    FAIL() << "loaded without files";
  } catch (const engine::DataError& e) {
    EXPECT_EQ(e.file(), dir / "TuningData" / "ProductionConfig.json");
  }
}

}  // namespace
