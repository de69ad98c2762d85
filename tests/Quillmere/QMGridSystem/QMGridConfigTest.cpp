/*
 * Checks how a grid configuration is read from JSON: absent keys keep their defaults, given ones
 * replace them, and bad ones throw a DataError that names the file and the field. Read parses text
 * directly under a fixed file name, while one test loads a real file from a temporary directory.
 * The bad inputs form a table that a single parameterized test runs through.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "Quillmere/QMGridSystem/QMGridConfig.h"
#include "engine/assets/DataError.h"
#include "engine/assets/JsonReader.h"
#include "support/TempDir.h"

using engine::DataError;
using engine::JsonReader;
using engine::Vector2;
using engine::Vector2Int;
using Quillmere::QMGridSystem::QMGridConfig;

namespace {

QMGridConfig Read(const std::string& text) { return QMGridConfig::FromJson(JsonReader::Parse(text, "Grid.json")); }

TEST(QMGridConfigTest, AnEmptyFileKeepsTheDefaults) {
  QMGridConfig c = Read("{}");
  EXPECT_EQ(c.Size(), (Vector2Int{4, 6}));
  EXPECT_EQ(c.Padding(), (Vector2{0, 0}));
  EXPECT_EQ(c.Margin(), (QMGridConfig::Vector4{0, 0, 0, 0}));
  EXPECT_EQ(c.ScreenFitRatio(), (Vector2{1, 1}));
  EXPECT_EQ(c.ScreenPositionRatio(), (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(c.ScreenPivot(), (Vector2{0.5f, 0.5f}));
}

TEST(QMGridConfigTest, ReadsEveryValueFromItsFile) {
  testing_support::TempDir dir;
  // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before Load opens it.
  std::ofstream(dir.path() / "Grid.json") << R"({"Size": [7, 9], "Padding": [0.1, 0.2], "Margin": [1, 2, 3, 4],
    "ScreenFitRatio": [0.9, 0.5], "ScreenPositionRatio": [0.5, 0.4], "ScreenPivot": [0, 1]})";
  QMGridConfig c = QMGridConfig::Load(dir.path() / "Grid.json");
  EXPECT_EQ(c.Size(), (Vector2Int{7, 9}));
  EXPECT_EQ(c.Padding(), (Vector2{0.1f, 0.2f}));
  EXPECT_EQ(c.Margin(), (QMGridConfig::Vector4{1, 2, 3, 4}));
  EXPECT_EQ(c.ScreenFitRatio(), (Vector2{0.9f, 0.5f}));
  EXPECT_EQ(c.ScreenPositionRatio(), (Vector2{0.5f, 0.4f}));
  EXPECT_EQ(c.ScreenPivot(), (Vector2{0.0f, 1.0f}));
}

struct BadCase {
  const char* name;
  const char* text;
  const char* field;
};
// Makes gtest print the case's name instead of its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadGridFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadGridFile, ThrowsADataErrorNamingTheField) {
  const BadCase& c = GetParam();
  try {
    Read(c.text);
    FAIL() << "no DataError";
  } catch (const DataError& e) {
    EXPECT_EQ(e.file(), "Grid.json");
    EXPECT_EQ(e.field(), c.field) << e.what();
  }
}

// An error about one element carries its index, as Size[0] for zero columns, while a wrong number
// of elements names the whole field, as Size for [4]. A root that is no object has no field to
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGridFile,
    ::testing::Values(BadCase{"NotAnObject", "[4, 6]", ""}, BadCase{"NoColumns", R"({"Size": [0, 6]})", "Size[0]"},
                      BadCase{"NegativeRows", R"({"Size": [4, -1]})", "Size[1]"},
                      BadCase{"FractionalSize", R"({"Size": [4.5, 6]})", "Size[0]"},
                      BadCase{"SizeOfOneNumber", R"({"Size": [4]})", "Size"},
                      BadCase{"MarginOfTwoNumbers", R"({"Margin": [1, 2]})", "Margin"},
                      BadCase{"PaddingAsText", R"({"Padding": ["a", 0]})", "Padding[0]"},
                      BadCase{"NoShareOfTheWidth", R"({"ScreenFitRatio": [0, 1]})", "ScreenFitRatio[0]"},
                      BadCase{"NegativeShareOfTheHeight", R"({"ScreenFitRatio": [1, -0.5]})", "ScreenFitRatio[1]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
