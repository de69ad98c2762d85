#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/JsonReader.h"
#include "support/TempDir.h"

using engine::DataError;
using engine::JsonReader;
using testing_support::TempDir;

namespace {

// The error a read throws, so that a test can check what it names.
template <typename F>
DataError ErrorOf(F&& read) {
  try {
    read();
  } catch (const DataError& e) {
    return e;
  }
  ADD_FAILURE() << "no DataError";
  return DataError("", "", "");
}

TEST(JsonReaderTest, ReadsNestedValues) {
  auto doc = JsonReader::Parse(R"({"Upgrades": [{"Cost": 10, "Value": 0.5}], "name": "Ant Count", "on": true})", "t.json");
  EXPECT_EQ(doc["Upgrades"][0]["Cost"].Int(), 10);
  EXPECT_FLOAT_EQ(doc["Upgrades"][0]["Value"].Float(), 0.5f);
  EXPECT_FLOAT_EQ(doc["Upgrades"][0]["Cost"].Float(), 10.0f);
  EXPECT_EQ(doc["name"].String(), "Ant Count");
  EXPECT_TRUE(doc["on"].Bool());
  EXPECT_FALSE(doc.Find("MaxLevel").has_value());
  EXPECT_EQ(doc["Upgrades"].Size(), 1u);
}

struct BadCase {
  const char* text;
  std::function<void(const JsonReader&)> read;
  const char* field;
  const char* problem;
};

TEST(JsonReaderTest, ErrorsNameTheFileAndTheField) {
  const BadCase cases[] = {
      {R"({"Upgrades": [{"Value": 1}]})", [](const JsonReader& d) { d["Upgrades"][0]["Cost"].Int(); }, "Upgrades[0].Cost",
       "missing"},
      {R"({"Upgrades": [{"Cost": 1.5}]})", [](const JsonReader& d) { d["Upgrades"][0]["Cost"].Int(); },
       "Upgrades[0].Cost", "expected an integer"},
      {R"({"Upgrades": [{"Cost": 3000000000}]})", [](const JsonReader& d) { d["Upgrades"][0]["Cost"].Int(); },
       "Upgrades[0].Cost", "32 bits"},
      {R"({"Upgrades": {}})", [](const JsonReader& d) { d["Upgrades"].Size(); }, "Upgrades", "expected an array"},
      {R"({"Upgrades": []})", [](const JsonReader& d) { d["Upgrades"][0]; }, "Upgrades", "at least 1"},
      {R"({"name": 4})", [](const JsonReader& d) { d["name"].String(); }, "name", "expected a string"},
      {R"([1, 2])", [](const JsonReader& d) { d["name"]; }, "", "expected an object"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto doc = JsonReader::Parse(c.text, "TuningData/Broken.json");
    DataError e = ErrorOf([&] { c.read(doc); });
    EXPECT_EQ(e.file(), "TuningData/Broken.json");
    EXPECT_EQ(e.field(), c.field);
    EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("TuningData/Broken.json"), std::string::npos);
  }
}

TEST(JsonReaderTest, AMissingOrMalformedFileIsNamed) {
  TempDir dir;
  DataError missing = ErrorOf([&] { JsonReader::Load(dir / "Nope.json"); });
  EXPECT_EQ(missing.file(), dir / "Nope.json");
  EXPECT_NE(std::string(missing.what()).find("missing"), std::string::npos);

  std::ofstream(dir / "Bad.json") << "{\"Upgrades\": [1, 2,, 3]}";
  DataError malformed = ErrorOf([&] { JsonReader::Load(dir / "Bad.json"); });
  EXPECT_EQ(malformed.file(), dir / "Bad.json");
  EXPECT_NE(std::string(malformed.what()).find("not valid JSON"), std::string::npos);
}

}  // namespace
