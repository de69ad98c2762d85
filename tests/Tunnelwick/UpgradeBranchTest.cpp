#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "Tunnelwick/Scripts/TuningData/UpgradeBranch.h"
#include "engine/assets/DataError.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using Tunnelwick::TuningData::UpgradeBranch;
using Tunnelwick::TuningData::UpgradeData;

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

UpgradeBranch ThreeRows(int maxLevel = -1) {
  UpgradeBranch b;
  b.name = "test";
  b.Upgrades = {{0, 0.0f}, {10, 1.0f}, {25, 1.5f}};
  b.DefaultUpgrade = {20, 0.5f};
  b.MaxLevel = maxLevel;
  return b;
}

class UpgradeBranchTest : public testing_support::EngineFixture {};

TEST_F(UpgradeBranchTest, TheIndexerReadsRowsAndExtendsTheLastOne) {
  struct Case {
    int maxLevel;
    int index;
    std::optional<UpgradeData> expected;
  };
  const Case cases[] = {
      {-1, 0, UpgradeData{0, 0.0f}},
      {-1, 2, UpgradeData{25, 1.5f}},
      {-1, 3, UpgradeData{45, 2.0f}},   // last row + one step
      {-1, 5, UpgradeData{85, 3.0f}},   // last row + three steps
      {2, 1, UpgradeData{10, 1.0f}},
      {2, 2, std::nullopt},             // at the limit: no further level
      {2, 3, UpgradeData{45, 2.0f}},    // past the table the limit is not consulted
      {0, 0, std::nullopt},
      {3, 2, UpgradeData{25, 1.5f}},    // a limit at the table's length changes nothing
      {7, 9, UpgradeData{165, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("MaxLevel " + std::to_string(c.maxLevel) + ", index " + std::to_string(c.index));
    EXPECT_EQ(ThreeRows(c.maxLevel)[c.index], c.expected);
  }
}

TEST_F(UpgradeBranchTest, ExtendedPricesHoldAtTheLargestInt) {
  UpgradeBranch b = ThreeRows();
  b.DefaultUpgrade.Cost = 1'000'000;
  auto far = b[kMaxInt];
  ASSERT_TRUE(far.has_value());
  EXPECT_EQ(far->Cost, kMaxInt);
  UpgradeData nearTop{kMaxInt - 5, 1.0f};
  EXPECT_EQ(nearTop.Add({10, 0.0f}, 1).Cost, kMaxInt);
  EXPECT_EQ(nearTop.Cost, kMaxInt - 5);
}

TEST_F(UpgradeBranchTest, ANegativeIndexOrAnEmptyTableIsAProgrammerError) {
  EXPECT_THROW(ThreeRows()[-1], engine::AssertionFailure);
  UpgradeBranch empty;
  EXPECT_THROW(empty[0], engine::AssertionFailure);
}

TEST_F(UpgradeBranchTest, LoadsAFile) {
  testing_support::TempDir dir;
  std::ofstream(dir / "Branch.json") << R"({
    "name": "Extra Gold",
    "Upgrades": [{"Cost": 0, "Value": 0}, {"Cost": 60, "Value": 1.5}],
    "DefaultUpgrade": {"Cost": 300, "Value": 1},
    "MaxLevel": 4
  })";
  UpgradeBranch b = UpgradeBranch::Load(dir / "Branch.json");
  EXPECT_EQ(b.name, "Extra Gold");
  ASSERT_EQ(b.Upgrades.size(), 2u);
  EXPECT_EQ(b.Upgrades[1], (UpgradeData{60, 1.5f}));
  EXPECT_EQ(b.DefaultUpgrade, (UpgradeData{300, 1.0f}));
  EXPECT_EQ(b.MaxLevel, 4);
  std::ofstream(dir / "NoLimit.json") << R"({"Upgrades": [{"Cost": 0, "Value": 0}], "DefaultUpgrade": {"Cost": 1, "Value": 1}})";
  EXPECT_EQ(UpgradeBranch::Load(dir / "NoLimit.json").MaxLevel, -1);
}

TEST_F(UpgradeBranchTest, BadFilesAreRejectedNamingTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* field;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"Upgrades": [], "DefaultUpgrade": {"Cost": 1, "Value": 1}})", "Upgrades", "empty"},
      {R"({"DefaultUpgrade": {"Cost": 1, "Value": 1}})", "Upgrades", "missing"},
      {R"({"Upgrades": [{"Cost": 0, "Value": 0}]})", "DefaultUpgrade", "missing"},
      {R"({"Upgrades": [{"Cost": 0, "Value": 0}, {"Cost": 2.5, "Value": 1}], "DefaultUpgrade": {"Cost": 1, "Value": 1}})",
       "Upgrades[1].Cost", "integer"},
      {R"({"Upgrades": [{"Cost": 0}], "DefaultUpgrade": {"Cost": 1, "Value": 1}})", "Upgrades[0].Value", "missing"},
      {R"({"Upgrades": [{"Cost": 0, "Value": 0}], "DefaultUpgrade": {"Cost": 1, "Value": 1}, "MaxLevel": "none"})",
       "MaxLevel", "integer"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto file = dir / "AntCountUpgrades.json";
    std::ofstream(file, std::ios::trunc) << c.text;
    try {
      UpgradeBranch::Load(file);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.field(), c.field);
      std::string what = e.what();
      EXPECT_NE(what.find("AntCountUpgrades.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.problem), std::string::npos) << what;
    }
  }
}

}  // namespace
