#include <gtest/gtest.h>

#include <fstream>

#include "Tunnelwick/Scripts/TuningData/ProductionConfig.h"
#include "engine/assets/DataError.h"
#include "support/TempDir.h"

using Tunnelwick::TuningData::ProductionConfig;

namespace {

TEST(ProductionConfigTest, ThresholdsFromJsonAreWalkedInStoredOrder) {
  testing_support::TempDir dir;
  // As text these keys would sort "1", "10", "5"; the array keeps them as written.
  std::ofstream(dir / "ProductionConfig.json") << R"({"productionDictionary": [
    {"antCount": 1, "meals": 5}, {"antCount": 5, "meals": 8}, {"antCount": 10, "meals": 12}]})";
  ProductionConfig config = ProductionConfig::Load(dir / "ProductionConfig.json");
  const int expected[] = {0, 5, 5, 5, 5, 8, 8, 8, 8, 8, 12, 12, 12};
  for (int ants = 0; ants <= 12; ++ants) EXPECT_EQ(config[ants], expected[ants]) << ants << " ants";
  EXPECT_EQ(config[100000], 12);
  EXPECT_EQ(config[-3], 0);
}

TEST(ProductionConfigTest, AnEmptyTableGivesZero) {
  ProductionConfig config;
  EXPECT_EQ(config[5], 0);
}

TEST(ProductionConfigTest, TablesThatWouldHatchAntsForFreeOrOutOfOrderAreRejected) {
  struct Case {
    const char* entries;
    const char* field;
    const char* problem;
  };
  const Case cases[] = {
      {R"([])", "productionDictionary", "empty"},
      {R"([{"antCount": 2, "meals": 5}])", "productionDictionary[0].antCount", "at most 1"},
      {R"([{"antCount": 1, "meals": 0}])", "productionDictionary[0].meals", "at least 1 meal"},
      {R"([{"antCount": 1, "meals": 5}, {"antCount": 10, "meals": -2}])", "productionDictionary[1].meals", "at least 1 meal"},
      {R"([{"antCount": 1, "meals": 5}, {"antCount": 10, "meals": 8}, {"antCount": 5, "meals": 9}])",
       "productionDictionary[2].antCount", "ascend"},
      {R"([{"antCount": 1, "meals": 5}, {"antCount": 1, "meals": 6}])", "productionDictionary[1].antCount", "ascend"},
      {R"([{"antCount": 1}])", "productionDictionary[0].meals", "missing"},
  };
  testing_support::TempDir dir;
  auto file = dir / "ProductionConfig.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    std::ofstream(file, std::ios::trunc) << R"({"productionDictionary": )" << c.entries << "}";
    try {
      ProductionConfig::Load(file);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

}  // namespace
