/*
 * Checks the text that a JsonWriter builds through chained calls, either against a literal or by
 * parsing it back with engine::JsonReader. A writer holds one document, so a new one is made for
 * each text. Calls made out of order, non-finite floats and reading an incomplete document are
 * expected to raise engine::AssertionFailure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Quillmere/QMHelpers/SerializationHelpers/JsonWriter.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Assert.h"

namespace {

using Quillmere::QMHelpers::SerializationHelpers::JsonWriter;

TEST(JsonWriterTest, NestedValuesAreSeparatedByCommas) {
  JsonWriter w;
  w.BeginObject().Key("a").BeginArray().Int(1).Int(-2).BeginObject().EndObject().BeginArray().EndArray().EndArray();
  w.Key("b").Bool(false).Key("c").String("x").EndObject();
  EXPECT_EQ(w.text(), R"({"a":[1,-2,{},[]],"b":false,"c":"x"})");

  JsonWriter scalar;
  scalar.Int(7);
  EXPECT_EQ(scalar.text(), "7");
}

TEST(JsonWriterTest, StringsReadBackAsWritten) {
  // The nul case gives its length, 3 + 1 + 4 = 8, because the plain literal constructor would stop
  // at the nul and test just "nul".
  const std::string texts[] = {
      "plain",
      "",
      "quote \" and backslash \\",
      "line\nbreak\ttab\rreturn",
      std::string("nul\0byte", 8),
      "\x01\x1f control",
      "caf\u00e9 \u066b \U0001F600",
  };
  for (const std::string& text : texts) {
    JsonWriter w;
    w.BeginArray().String(text).EndArray();
    EXPECT_EQ(engine::JsonReader::Parse(w.text(), "t.json")[0].String(), text) << w.text();
  }
  // Reading back accepts whatever escape the reader decodes, so the exact spelling is pinned here.
  JsonWriter w;
  w.String("a\"\\\x01");
  EXPECT_EQ(w.text(), R"("a\"\\\u0001")");
}

TEST(JsonWriterTest, FloatsReadBackAsTheSameFloat) {
  // 1e-45f becomes the smallest subnormal, 3.4028235e38f is the largest finite float, and 16777217
  // (2^24 + 1) has no float of its own and is stored as 16777216.
  const float values[] = {0.0f, -0.0f, 0.1f, 1.0f / 60.0f, -2.5f, 1e-45f, 3.4028235e38f, 16777217.0f, 0.3f};
  for (float value : values) {
    JsonWriter w;
    w.BeginArray().Float(value).EndArray();
    float back = engine::JsonReader::Parse(w.text(), "f.json")[0].Float();
    EXPECT_EQ(back, value) << w.text();
    // -0.0f == 0.0f holds, so the comparison above would miss a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << w.text();
  }
  // More digits, such as 0.100000001, would read back equally well; this asks for the short form.
  JsonWriter w;
  w.Float(0.1f);
  EXPECT_EQ(w.text(), "0.1");
}

TEST(JsonWriterTest, MisuseAsserts) {
  struct Case {
    const char* name;
    std::function<void(JsonWriter&)> misuse;
  };
  const Case cases[] = {
      {"value without key", [](JsonWriter& w) { w.BeginObject().Int(1); }},
      {"key outside an object", [](JsonWriter& w) { w.BeginArray().Key("k"); }},
      {"two keys", [](JsonWriter& w) { w.BeginObject().Key("a").Key("b"); }},
      {"end after a key", [](JsonWriter& w) { w.BeginObject().Key("a").EndObject(); }},
      {"unbalanced end", [](JsonWriter& w) { w.BeginArray().EndObject(); }},
      {"end of nothing", [](JsonWriter& w) { w.EndArray(); }},
      {"second document", [](JsonWriter& w) { w.Int(1).Int(2); }},
      {"NaN", [](JsonWriter& w) { w.Float(std::numeric_limits<float>::quiet_NaN()); }},
      {"infinity", [](JsonWriter& w) { w.Float(-std::numeric_limits<float>::infinity()); }},
      {"unfinished text", [](JsonWriter& w) { (void)w.BeginArray().text(); }},
      {"no value text", [](JsonWriter& w) { (void)w.text(); }},
  };
  for (const Case& c : cases) {
    JsonWriter w;
    EXPECT_THROW(c.misuse(w), engine::AssertionFailure) << c.name;
  }
}

}  // namespace
