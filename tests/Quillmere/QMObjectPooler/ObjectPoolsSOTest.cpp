/*
 * Reads pool declarations from JSON and checks the asset they become, or the DataError that bad
 * input ends in. Most texts go through Read, which parses them under the fixed name Pools.json and
 * looks up each poolBehaviour in the fixture's templates; the last test also loads a real file.
 * Google Test builds a new fixture for each test, so a test may add to templates without touching
 * the others.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Quillmere/QMObjectPooler/ObjectPoolsSO.h"
#include "engine/assets/DataError.h"
#include "engine/assets/JsonReader.h"
#include "support/TempDir.h"
#include "tests/Quillmere/QMObjectPooler/PoolFixture.h"

using engine::DataError;
using engine::JsonReader;
using Quillmere::QMObjectPooler::ObjectPoolsSO;
using Quillmere::QMObjectPooler::Pool;

namespace {

class ObjectPoolsSOTest : public testing_support::PoolFixture {
 protected:
  // The keys are capitalised and the prefab names are not, so a test can tell them apart: "Gem" in
  // the JSON must come back as a prefab named "gem".
  ObjectPoolsSO::Templates templates{{"Coin", Template<PoolSamples::Coin>("coin")},
                                     {"Gem", Template<PoolSamples::Gem>("gem")}};
  ObjectPoolsSO Read(const std::string& text) {
    return ObjectPoolsSO::FromJson(JsonReader::Parse(text, "Pools.json"), templates);
  }
};

TEST_F(ObjectPoolsSOTest, ReadsTheDeclarationsInOrderWithTheirTemplates) {
  // Gem stands before Coin, the reverse of the templates above, so a result in the map's listing
  // order would fail. The count 0 is the lowest one accepted.
  ObjectPoolsSO asset = Read(R"({"pools": [{"poolBehaviour": "Gem", "initCount": 4},
                                           {"poolBehaviour": "Coin", "initCount": 0}]})");
  std::vector<Pool> pools(asset.begin(), asset.end());
  ASSERT_EQ(pools.size(), 2u);
  EXPECT_EQ(pools[0].poolBehaviour.name(), "gem");
  EXPECT_EQ(pools[0].initCount, 4);
  EXPECT_FALSE(pools[0].parent);
  EXPECT_EQ(pools[1].poolBehaviour.name(), "coin");
  EXPECT_EQ(pools[1].initCount, 0);
  EXPECT_EQ(Read(R"({"pools": []})").begin(), Read(R"({"pools": []})").end()) << "an empty asset";

  // A loaded asset drives a pooler like one built in code.
  MakePooler({}, false);
  // The pooler is not initialised yet, so the empty asset from MakePooler can still be replaced.
  // Initialize then makes two waiting coins from initCount 2.
  pooler->PoolsCollection = {
      std::make_shared<ObjectPoolsSO>(Read(R"({"pools": [{"poolBehaviour": "Coin", "initCount": 2}]})"))};
  pooler->Initialize();
  EXPECT_EQ(Waiting<PoolSamples::Coin>(), 2u);
}

struct BadCase {
  const char* name;
  const char* text;
  // Compared in full, with indexes from zero: a fault in the second entry is pools[1].
  const char* field;
  // Needs only to occur somewhere in the message.
  const char* problem;
};

class BadPoolsFile : public ObjectPoolsSOTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPoolsFile, ThrowsADataErrorNamingTheField) {
  const BadCase& c = GetParam();
  try {
    Read(c.text);
    FAIL() << "no DataError";
  } catch (const DataError& e) {
    EXPECT_EQ(e.file(), "Pools.json");
    EXPECT_EQ(e.field(), c.field);
    EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    ObjectPoolsSO, BadPoolsFile,
    ::testing::Values(
        BadCase{"NoPools", R"({})", "pools", "missing"},
        BadCase{"PoolsNotAList", R"({"pools": {"poolBehaviour": "Coin"}})", "pools", "expected an array"},
        BadCase{"UnknownTemplate",
                R"({"pools": [{"poolBehaviour": "Coin", "initCount": 1}, {"poolBehaviour": "Rock", "initCount": 1}]})",
                "pools[1].poolBehaviour", "no template named 'Rock'"},
        BadCase{"TemplateNotAName", R"({"pools": [{"poolBehaviour": 3, "initCount": 1}]})", "pools[0].poolBehaviour",
                "expected a string"},
        BadCase{"NoCount", R"({"pools": [{"poolBehaviour": "Coin"}]})", "pools[0].initCount", "missing"},
        BadCase{"NegativeCount", R"({"pools": [{"poolBehaviour": "Coin", "initCount": -1}]})", "pools[0].initCount",
                "must not be negative"},
        BadCase{"FractionalCount", R"({"pools": [{"poolBehaviour": "Coin", "initCount": 1.5}]})", "pools[0].initCount",
                "expected an integer"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The name "Empty" is found in the map, so the refusal is about the prefab itself and not an
// unknown name.
TEST_F(ObjectPoolsSOTest, AnEmptyTemplateIsRefusedAndAFileIsNamedInItsErrors) {
  templates["Empty"] = engine::Prefab();
  EXPECT_THROW(Read(R"({"pools": [{"poolBehaviour": "Empty", "initCount": 1}]})"), DataError);

  testing_support::TempDir dir;
  // The unnamed stream closes at the end of this statement, so the text is on disk before Load
  // opens it.
  std::ofstream(dir.path() / "Pools.json") << R"({"pools": [{"poolBehaviour": "Gem", "initCount": "two"}]})";
  try {
    ObjectPoolsSO::Load(dir.path() / "Pools.json", templates);
    FAIL() << "no DataError";
  } catch (const DataError& e) {
    // Load reports the whole path it was given, where Read's errors carry the bare name.
    EXPECT_EQ(e.file(), dir.path() / "Pools.json");
    EXPECT_EQ(e.field(), "pools[0].initCount");
  }
}

}  // namespace
