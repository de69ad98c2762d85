/*
 * Checks a step table that maps an ant count to a number of meals, first as a lookup and then as
 * data loaded from JSON. A lookup takes the entry of the highest threshold reached, so the table
 * must stay in ascending order, and loading refuses data that breaks this or leaves its ranges.
 * Refusals arrive as DataError, and the tests check the field and message it carries. The last
 * test feeds generated tables at and just over the entry limit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Tunnelwick/Scripts/TuningData/ProductionConfig.h"
#include "engine/assets/DataError.h"
#include "engine/assets/JsonReader.h"
#include "support/TempDir.h"

using Tunnelwick::TuningData::ProductionConfig;

namespace {

TEST(ProductionConfigTest, TheLookupTakesTheLastThresholdNotAboveTheCount) {
  // Built in memory: loading would refuse a table that does not start at 0 ants.
  ProductionConfig config;
  config.productionDictionary.Add(1, 5);
  config.productionDictionary.Add(5, 8);
  config.productionDictionary.Add(10, 12);
  // The index is the ant count. No threshold is reached at 0, which gives 0; counts 1 to 4 give 5,
  // 5 to 9 give 8, and 10 upwards give 12.
  const int expected[] = {0, 5, 5, 5, 5, 8, 8, 8, 8, 8, 12, 12, 12};
  for (int ants = 0; ants <= 12; ++ants) EXPECT_EQ(config[ants], expected[ants]) << ants << " ants";
  // The last step has no upper end.
  EXPECT_EQ(config[100000], 12);
  // A negative count lies below the first threshold and gives 0, like any count no entry covers.
  EXPECT_EQ(config[-3], 0);
}

TEST(ProductionConfigTest, ThresholdsFromJsonAreWalkedInStoredOrder) {
  testing_support::TempDir dir;
  // As text these keys would sort "0", "10", "5"; the array keeps them as written.
  std::ofstream(dir / "ProductionConfig.json") << R"({"productionDictionary": [
    {"antCount": 0, "meals": 5}, {"antCount": 5, "meals": 8}, {"antCount": 10, "meals": 12}]})";
  ProductionConfig config = ProductionConfig::Load(dir / "ProductionConfig.json");
  // With a first threshold of 0, even a colony without ants gets a price, so 0 ants give 5 here.
  const int expected[] = {5, 5, 5, 5, 5, 8, 8, 8, 8, 8, 12, 12, 12};
  for (int ants = 0; ants <= 12; ++ants) EXPECT_EQ(config[ants], expected[ants]) << ants << " ants";
  EXPECT_EQ(config[100000], 12);
}

TEST(ProductionConfigTest, AnEmptyTableGivesZero) {
  ProductionConfig config;
  EXPECT_EQ(config[5], 0);
}

TEST(ProductionConfigTest, TablesThatWouldHatchAntsForFreeOrOutOfOrderAreRejected) {
  // field is the path the error must name, down to the entry's index; problem is a piece of its
  // message.
  struct Case {
    const char* name;
    const char* entries;
    const char* field;
    const char* problem;
  };
  // Ant counts may be 0 to 1000000 and meals 1 to 1000000. The range is checked before the rule
  // for the first threshold, so -1 gets the range message while 1 gets "must be 0". Equal
  // neighbours do not count as ascending, which rules out duplicates. 4294967296 is 2 to the 32nd
  // and is refused for its width, and 1e400 already fails while the text is parsed.
  const Case cases[] = {
      {"no thresholds", R"([])", "productionDictionary", "empty"},
      {"first threshold at 1 ant", R"([{"antCount": 1, "meals": 5}])", "productionDictionary[0].antCount",
       "first threshold must be 0"},
      {"first threshold above 1", R"([{"antCount": 2, "meals": 5}])", "productionDictionary[0].antCount",
       "first threshold must be 0"},
      {"first threshold negative", R"([{"antCount": -1, "meals": 5}])", "productionDictionary[0].antCount",
       "must be between 0 and 1000000, not -1"},
      {"no meals per ant", R"([{"antCount": 0, "meals": 0}])", "productionDictionary[0].meals",
       "must be between 1 and 1000000, not 0"},
      {"negative meals later", R"([{"antCount": 0, "meals": 5}, {"antCount": 10, "meals": -2}])",
       "productionDictionary[1].meals", "must be between 1 and 1000000, not -2"},
      {"meals above the limit", R"([{"antCount": 0, "meals": 1000001}])", "productionDictionary[0].meals",
       "must be between 1 and 1000000, not 1000001"},
      {"threshold above the limit", R"([{"antCount": 0, "meals": 5}, {"antCount": 1000001, "meals": 6}])",
       "productionDictionary[1].antCount", "must be between 0 and 1000000, not 1000001"},
      {"thresholds out of order",
       R"([{"antCount": 0, "meals": 5}, {"antCount": 10, "meals": 8}, {"antCount": 5, "meals": 9}])",
       "productionDictionary[2].antCount", "ascend"},
      {"a threshold twice", R"([{"antCount": 0, "meals": 5}, {"antCount": 0, "meals": 6}])",
       "productionDictionary[1].antCount", "ascend"},
      {"meals missing", R"([{"antCount": 0}])", "productionDictionary[0].meals", "missing"},
      {"threshold missing", R"([{"meals": 3}])", "productionDictionary[0].antCount", "missing"},
      {"meals beyond 32 bits", R"([{"antCount": 0, "meals": 4294967296}])", "productionDictionary[0].meals", "32 bits"},
      {"meals beyond a double", R"([{"antCount": 0, "meals": 1e400}])", "", "number overflow"},
      {"meals as a fraction", R"([{"antCount": 0, "meals": 1.5}])", "productionDictionary[0].meals",
       "expected an integer"},
      {"threshold as a string", R"([{"antCount": "0", "meals": 2}])", "productionDictionary[0].antCount",
       "expected an integer"},
      {"the table as an object", R"({"0": 2})", "productionDictionary", "expected an array"},
  };
  testing_support::TempDir dir;
  auto file = dir / "ProductionConfig.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One file is rewritten for each case. The unnamed stream closes at the end of this statement,
    // so the text is on disk before Load opens it.
    std::ofstream(file, std::ios::trunc) << R"({"productionDictionary": )" << c.entries << "}";
    try {
      ProductionConfig::Load(file);
      // Reached only when nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

}  // namespace

namespace {

// Thresholds 0, 1, 2, ... of one meal each.
std::string Thresholds(std::size_t count) {
  // The thresholds rise by one from 0 and each costs one meal, so the number of entries is all
  // that can get such a table refused.
  std::string entries = "[";
  for (std::size_t i = 0; i < count; ++i)
    entries += (i ? "," : "") + std::string(R"({"antCount": )") + std::to_string(i) + R"(, "meals": 1})";
  return entries + "]";
}

TEST(ProductionConfigTest, ATableUpToItsLimitLoadsAndOneEntryMoreIsRefused) {
  using engine::JsonReader;
  // Parses from memory, without a file on disk; the name is handed to the parser along with the
  // text.
  auto load = [](std::size_t count) {
    return ProductionConfig::FromJson(
        JsonReader::Parse(R"({"productionDictionary": )" + Thresholds(count) + "}", "ProductionConfig.json"));
  };
  // The limit is 1000 entries, so the last threshold is 999 and a count of 5000 falls to it.
  EXPECT_EQ(load(ProductionConfig::kMaxEntries)[5000], 1);
  try {
    load(ProductionConfig::kMaxEntries + 1);
    ADD_FAILURE() << "accepted";
  } catch (const engine::DataError& e) {
    // Too many entries is a fault of the whole array, so the path carries no index.
    EXPECT_EQ(e.field(), "productionDictionary");
    EXPECT_NE(std::string(e.what()).find("holds 1001 elements; at most 1000 are allowed"), std::string::npos)
        << e.what();
  }
}

}  // namespace
