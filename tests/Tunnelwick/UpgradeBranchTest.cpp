/*
 * Checks the upgrade table in two ways: reading a level from a branch built in code, and loading a
 * branch from JSON. Reading returns a row of the table, or the last row plus a number of steps, or
 * nothing at the level limit. Loading is stricter than reading: it refuses limits inside the table
 * that the indexer itself can handle, and reports each bad file through a DataError with file,
 * field and problem. Files are written to a temporary directory that each test creates for itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "Tunnelwick/Scripts/TuningData/UpgradeBranch.h"
#include "engine/assets/DataError.h"
#include "engine/assets/JsonReader.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using Tunnelwick::TuningData::UpgradeBranch;
using Tunnelwick::TuningData::UpgradeData;

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

// Three rows, indexes 0 to 2, and a step of 20 gold and 0.5 value. The default of -1 means no
// level limit.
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
    // Empty when the branch has no such level.
    std::optional<UpgradeData> expected;
  };
  // Index 5 lies three steps past row 2: 25 + 3 × 20 = 85 and 1.5 + 3 × 0.5 = 3. Index 9 lies
  // seven steps past it: 25 + 7 × 20 = 165 and 1.5 + 7 × 0.5 = 5, although the limit there is 7.
  const Case cases[] = {
      {-1, 0, UpgradeData{0, 0.0f}},  {-1, 2, UpgradeData{25, 1.5f}},
      {-1, 3, UpgradeData{45, 2.0f}},                                 // last row + one step
      {-1, 5, UpgradeData{85, 3.0f}},                                 // last row + three steps
      {2, 1, UpgradeData{10, 1.0f}},  {2, 2, std::nullopt},           // at the limit: no further level
      {2, 3, UpgradeData{45, 2.0f}},                                  // past the table the limit is not consulted
      {0, 0, std::nullopt},           {3, 2, UpgradeData{25, 1.5f}},  // a limit at the table's length changes nothing
      {7, 9, UpgradeData{165, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("MaxLevel " + std::to_string(c.maxLevel) + ", index " + std::to_string(c.index));
    EXPECT_EQ(ThreeRows(c.maxLevel)[c.index], c.expected);
  }
}

TEST_F(UpgradeBranchTest, ExtendedPricesHoldAtTheLargestInt) {
  UpgradeBranch b = ThreeRows();
  // A large step on the largest index takes the price far beyond an int, where a plain int
  // multiplication would overflow.
  b.DefaultUpgrade.Cost = 1'000'000;
  auto far = b[kMaxInt];
  ASSERT_TRUE(far.has_value());
  EXPECT_EQ(far->Cost, kMaxInt);
  // The sum passes the top by 5, since INT_MAX - 5 + 10 = INT_MAX + 5, and is held at INT_MAX. Add
  // returns a new value, so the row it was called on keeps its own cost.
  UpgradeData nearTop{kMaxInt - 5, 1.0f};
  EXPECT_EQ(nearTop.Add({10, 0.0f}, 1).Cost, kMaxInt);
  EXPECT_EQ(nearTop.Cost, kMaxInt - 5);
}

// Neither case has a row to return or to extend. They throw an assertion failure and do not return
// an empty result, which is kept for the level limit.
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
  // Both the name and the limit may be left out of a file; a missing limit loads as -1.
  std::ofstream(dir / "NoLimit.json")
      << R"({"Upgrades": [{"Cost": 0, "Value": 0}], "DefaultUpgrade": {"Cost": 1, "Value": 1}})";
  EXPECT_EQ(UpgradeBranch::Load(dir / "NoLimit.json").MaxLevel, -1);
}

// The table has two rows, so 2 is the lowest limit a file may set. Since the limit is not
// consulted past the table, such a limit closes no level, and levels 2 to 4 are still there
// through the free step.
TEST_F(UpgradeBranchTest, LimitsAtOrPastTheTableAndFreeLevelsLoad) {
  testing_support::TempDir dir;
  for (int maxLevel : {-1, 2, 3, kMaxInt}) {
    SCOPED_TRACE("MaxLevel " + std::to_string(maxLevel));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Load opens it.
    std::ofstream(dir / "Branch.json", std::ios::trunc)
        << R"({"Upgrades": [{"Cost": 0, "Value": 0}, {"Cost": 0, "Value": 1}], "DefaultUpgrade": {"Cost": 0, "Value": 0},
              "MaxLevel": )"
        << maxLevel << "}";
    UpgradeBranch b = UpgradeBranch::Load(dir / "Branch.json");
    EXPECT_EQ(b.MaxLevel, maxLevel);
    for (int level = 0; level < 5; ++level) EXPECT_TRUE(b[level].has_value()) << "level " << level;
  }
}

// Each case breaks one thing in an otherwise valid file. The expected field is a path such as
// Upgrades[1].Cost, and the problem is only a part of the message, so the wording around it may
// change.
TEST_F(UpgradeBranchTest, BadFilesAreRejectedNamingTheFileAndTheField) {
  struct Case {
    const char* name;
    std::string text;
    const char* field;
    const char* problem;
  };
  // Two rows and a step, with one part replaced.
  auto branch = [](const std::string& rows, const std::string& step = R"({"Cost": 1, "Value": 1})",
                   const std::string& tail = "") {
    // The tail goes in after the step and before the closing brace, so it has to bring its own
    // leading comma.
    return R"({"Upgrades": )" + rows + R"(, "DefaultUpgrade": )" + step + tail + "}";
  };
  const std::string rows = R"([{"Cost": 0, "Value": 0}, {"Cost": 10, "Value": 1}])";
  auto withMaxLevel = [&](const char* maxLevel) {
    return branch(rows, R"({"Cost": 1, "Value": 1})", R"(, "MaxLevel": )" + std::string(maxLevel));
  };
  // The expected messages also fix the order of the checks. A cost of 2147483648 is reported as
  // too large for 32 bits and not as above 1000000000, so the conversion comes before the range
  // check; 1000000001 fits an int and reaches the range check. Text that the parser itself
  // rejects, such as NaN or 1e400, belongs to no field, so its field is empty.
  const Case cases[] = {
      {"no rows", branch("[]"), "Upgrades", "empty"},
      {"rows missing", R"({"DefaultUpgrade": {"Cost": 1, "Value": 1}})", "Upgrades", "missing"},
      {"step missing", R"({"Upgrades": [{"Cost": 0, "Value": 0}]})", "DefaultUpgrade", "missing"},
      {"cost with a fraction", branch(R"([{"Cost": 0, "Value": 0}, {"Cost": 2.5, "Value": 1}])"), "Upgrades[1].Cost",
       "integer"},
      {"value missing", branch(R"([{"Cost": 0}])"), "Upgrades[0].Value", "missing"},
      {"limit as a string", withMaxLevel(R"("none")"), "MaxLevel", "integer"},
      {"negative cost", branch(R"([{"Cost": 0, "Value": 0}, {"Cost": -10, "Value": 1}])"), "Upgrades[1].Cost",
       "must be between 0 and 1000000000, not -10"},
      {"negative cost of level 0", branch(R"([{"Cost": -1, "Value": 0}])"), "Upgrades[0].Cost",
       "must be between 0 and 1000000000, not -1"},
      {"negative step cost", branch(rows, R"({"Cost": -250, "Value": 1})"), "DefaultUpgrade.Cost",
       "must be between 0 and 1000000000, not -250"},
      {"cost above the limit", branch(R"([{"Cost": 0, "Value": 0}, {"Cost": 1000000001, "Value": 1}])"),
       "Upgrades[1].Cost", "must be between 0 and 1000000000, not 1000000001"},
      {"negative value", branch(R"([{"Cost": 0, "Value": -0.5}])"), "Upgrades[0].Value",
       "must be between 0 and 1e+06, not -0.5"},
      {"step value above the limit", branch(rows, R"({"Cost": 1, "Value": 1000000.5})"), "DefaultUpgrade.Value",
       "must be between 0 and 1e+06, not 1000000.5"},
      {"limit at level 0", withMaxLevel("0"), "MaxLevel", "at least the number of rows, 2, not 0"},
      {"limit inside the table", withMaxLevel("1"), "MaxLevel", "at least the number of rows, 2, not 1"},
      {"limit below -1", withMaxLevel("-2"), "MaxLevel", "must be -1 (no limit)"},
      {"cost beyond 32 bits", branch(R"([{"Cost": 0, "Value": 0}, {"Cost": 2147483648, "Value": 1}])"),
       "Upgrades[1].Cost", "32 bits"},
      {"step cost beyond 32 bits", branch(rows, R"({"Cost": 1e12, "Value": 1})"), "DefaultUpgrade.Cost", "32 bits"},
      {"value beyond float", branch(R"([{"Cost": 0, "Value": 1.797e308}])"), "Upgrades[0].Value",
       "outside float's finite range"},
      {"step value beyond float", branch(rows, R"({"Cost": 1, "Value": -3.5e38})"), "DefaultUpgrade.Value",
       "outside float's finite range"},
      {"limit beyond 32 bits", withMaxLevel("4294967295"), "MaxLevel", "32 bits"},
      {"value beyond a double", branch(R"([{"Cost": 0, "Value": 1e400}])"), "", "number overflow"},
      {"value as NaN", branch(R"([{"Cost": 0, "Value": NaN}])"), "", "not valid JSON at line 1"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = dir / "AntCountUpgrades.json";
    std::ofstream(file, std::ios::trunc) << c.text;
    try {
      UpgradeBranch::Load(file);
      // Reached only when Load did not throw. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.field(), c.field);
      // The message has to name the file by itself, because it may be read where the exception's
      // own fields are not at hand.
      std::string what = e.what();
      EXPECT_NE(what.find("AntCountUpgrades.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.problem), std::string::npos) << what;
    }
  }
}

}  // namespace

namespace {

// The table is built in memory, so the file name given to Parse serves only as a label for errors.
// Exactly kMaxRows rows must load, which shows that the limit itself is still allowed.
TEST_F(UpgradeBranchTest, ATableUpToItsLimitLoadsAndOneRowMoreIsRefused) {
  auto load = [](std::size_t rows) {
    std::string table = "[";
    // The comma goes before every row but the first, which keeps the array valid JSON. Otherwise
    // the parser would refuse the text before the rows were counted.
    for (std::size_t i = 0; i < rows; ++i) table += (i ? "," : "") + std::string(R"({"Cost": 1, "Value": 1})");
    return UpgradeBranch::FromJson(engine::JsonReader::Parse(
        R"({"Upgrades": )" + table + R"(], "DefaultUpgrade": {"Cost": 1, "Value": 1}})", "AntCountUpgrades.json"));
  };
  EXPECT_EQ(load(UpgradeBranch::kMaxRows).Upgrades.size(), UpgradeBranch::kMaxRows);
  try {
    load(UpgradeBranch::kMaxRows + 1);
    ADD_FAILURE() << "accepted";
  } catch (const engine::DataError& e) {
    EXPECT_EQ(e.field(), "Upgrades");
    // The numbers in the message tie kMaxRows to 1000, so changing the constant means changing
    // this text too.
    EXPECT_NE(std::string(e.what()).find("holds 1001 elements; at most 1000 are allowed"), std::string::npos)
        << e.what();
  }
}

}  // namespace
