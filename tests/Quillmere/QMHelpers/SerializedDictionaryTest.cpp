/*
 * Checks an insertion-ordered dictionary that carries its pairs through two parallel lists,
 * keyData and valueData. The first tests fill or read those lists around hand-made callback calls;
 * the later ones go through WriteJson and LoadJson and expect the same result without calling the
 * callbacks. Contents copies a dictionary in iteration order, so comparing it with Pairs checks
 * the order as well as the values. Save and Load link a dictionary to JSON text for the second
 * group.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Quillmere/QMHelpers/Class/BoolMatrix.h"
#include "Quillmere/QMHelpers/SerializationHelpers/JsonWriter.h"
#include "Quillmere/QMHelpers/SerializationHelpers/SerializedDictionary.h"
#include "engine/assets/DataError.h"
#include "engine/assets/JsonReader.h"

namespace {

using Quillmere::QMHelpers::SerializationHelpers::JsonWriter;

class StringIntDictionary : public Quillmere::QMHelpers::SerializationHelpers::SerializedDictionary<std::string, int> {
};

using Pairs = std::vector<std::pair<std::string, int>>;

Pairs Contents(const StringIntDictionary& d) { return Pairs(d.begin(), d.end()); }

TEST(SerializedDictionaryTest, BeforeSerializeMirrorsThePairsInInsertionOrder) {
  StringIntDictionary d;
  d["a"] = 1;
  d["b"] = 2;
  // The leftovers have unequal lengths, one key and two values, so a callback that appended or
  // overwrote in place instead of replacing both lists would show.
  d.keyData = {"stale"};
  d.valueData = {9, 9};
  d.OnBeforeSerialize();
  EXPECT_EQ(d.keyData, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.valueData, (std::vector<int>{1, 2}));

  // Many keys, added in an order no hash would give back.
  StringIntDictionary many;
  std::vector<std::string> keys;
  // Counting down also rules out sorted storage: key40 goes in first, and key1, the smallest as
  // text, goes in last.
  for (int i = 40; i > 0; --i) {
    keys.push_back("key" + std::to_string(i));
    many.Add(keys.back(), i);
  }
  many.OnBeforeSerialize();
  EXPECT_EQ(many.keyData, keys);
}

TEST(SerializedDictionaryTest, AfterDeserializeRebuildsTheDictionary) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<int> values;
    Pairs expected;
  };
  // The shorter list decides how many pairs come back: two keys with one value give one pair, and
  // so does one key with two values.
  const Case cases[] = {
      {{"a", "b", "a"}, {1, 2, 3}, {{"a", 3}, {"b", 2}}},  // the later duplicate wins, in place
      {{"a", "b"}, {1}, {{"a", 1}}},
      {{"a"}, {1, 2}, {{"a", 1}}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    StringIntDictionary d;
    // This entry must be gone in each row, even the one with empty lists, so rebuilding has to
    // drop the earlier pairs first.
    d["old"] = 0;
    d.keyData = c.keys;
    d.valueData = c.values;
    d.OnAfterDeserialize();
    EXPECT_EQ(Contents(d), c.expected);
    // The lists are only read here. In the duplicate row they keep three entries while the
    // dictionary ends with two.
    EXPECT_EQ(d.keyData, c.keys);
    EXPECT_EQ(d.valueData, c.values);
  }
}

TEST(SerializedDictionaryTest, RoundTripsThroughTheLists) {
  StringIntDictionary d;
  d.Add("gold", 5);
  d.Add("food", 7);
  // Set on a key that is present changes its value but not its place, so gold stays ahead of food.
  d.Set("gold", 6);
  d.OnBeforeSerialize();

  StringIntDictionary loaded;
  loaded.keyData = d.keyData;
  loaded.valueData = d.valueData;
  loaded.OnAfterDeserialize();
  EXPECT_EQ(Contents(loaded), (Pairs{{"gold", 6}, {"food", 7}}));
}

TEST(SerializedDictionaryTest, DictionaryOperations) {
  StringIntDictionary d;
  d.Add("a", 1);
  d.Add("b", 2);
  d.Add("c", 3);
  // Add refuses a present key, where operator[] and Set accept it; the count of 3 shows that
  // nothing was added.
  EXPECT_THROW(d.Add("a", 9), std::invalid_argument);
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d.At("b"), 2);
  EXPECT_THROW(d.At("z"), std::out_of_range);

  EXPECT_TRUE(d.Remove("a"));
  EXPECT_FALSE(d.Remove("a"));
  d["a"] = 4;  // a key that comes back goes to the end
  EXPECT_EQ(Contents(d), (Pairs{{"b", 2}, {"c", 3}, {"a", 4}}));

  int value = 0;
  EXPECT_TRUE(d.TryGetValue("c", value));
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(d.TryGetValue("z", value));
  EXPECT_TRUE(d.ContainsKey("b"));
  EXPECT_FALSE(d.ContainsKey("z"));
  // Taking out the first entry moves c from place 1 to 0 and a from 2 to 1, so a key lookup that
  // remembers places must be brought up to date.
  EXPECT_TRUE(d.Remove("b"));
  EXPECT_EQ(d.At("c"), 3);  // entries after a removed one are still found
  EXPECT_EQ(d.At("a"), 4);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
}

// The JSON path runs the callbacks itself: no test below calls them.
std::string Save(StringIntDictionary& d) {
  JsonWriter writer;
  d.WriteJson(writer);
  return writer.text();
}

// Puts an entry in before loading, so the tests that use this helper also show that a load drops
// earlier contents.
StringIntDictionary Load(const std::string& text) {
  StringIntDictionary d;
  d["stale"] = 99;
  d.LoadJson(engine::JsonReader::Parse(text, "pairs.json"));
  return d;
}

TEST(SerializedDictionaryTest, SavingMirrorsThePairsFirst) {
  StringIntDictionary d;
  d["a"] = 1;
  d["b"] = 2;
  EXPECT_EQ(Save(d), R"({"keyData":["a","b"],"valueData":[1,2]})");
  EXPECT_EQ(d.keyData, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.valueData, (std::vector<int>{1, 2}));
  d.Remove("a");
  EXPECT_EQ(Save(d), R"({"keyData":["b"],"valueData":[2]})") << "each save mirrors afresh";
}

TEST(SerializedDictionaryTest, LoadingRebuildsThePairs) {
  struct Case {
    const char* name;
    const char* text;
    Pairs expected;
  };
  const Case cases[] = {
      {"round trip", R"({"keyData":["a","b"],"valueData":[1,2]})", {{"a", 1}, {"b", 2}}},
      {"later duplicate wins", R"({"keyData":["a","b","a"],"valueData":[1,2,3]})", {{"a", 3}, {"b", 2}}},
      {"fewer values", R"({"keyData":["a","b"],"valueData":[1]})", {{"a", 1}}},
      {"fewer keys", R"({"keyData":["a"],"valueData":[1,2]})", {{"a", 1}}},
      {"empty", R"({"keyData":[],"valueData":[]})", {}},
  };
  for (const Case& c : cases) {
    StringIntDictionary d = Load(c.text);
    EXPECT_EQ(Contents(d), c.expected) << c.name;
    // Parsing the text again gives the list sizes to compare with the input itself: the duplicate
    // row has three keys and three values for two pairs.
    auto lists = engine::JsonReader::Parse(c.text, "pairs.json");
    EXPECT_EQ(d.keyData.size(), lists["keyData"].Size()) << c.name << ": the lists stay as read";
    EXPECT_EQ(d.valueData.size(), lists["valueData"].Size()) << c.name << ": the lists stay as read";
  }
}

TEST(SerializedDictionaryTest, SaveThenLoadGivesThePairsBack) {
  StringIntDictionary d;
  // The quotes and the line break need escaping in JSON and the accented letters take several
  // bytes each; -7 and 0 cover the sign and zero.
  d["gold \"bag\""] = 5;
  d["food\n"] = -7;
  d["\u00e9t\u00e9"] = 0;
  StringIntDictionary loaded = Load(Save(d));
  EXPECT_EQ(Contents(loaded), Contents(d));
}

TEST(SerializedDictionaryTest, BadDataNamesTheFieldAndKeepsTheDictionary) {
  struct Case {
    const char* text;
    const char* field;
  };
  // A missing list is named by itself, a bad element by its zero-based index: the number 2 is the
  // second key, hence keyData[1]. The text "1" is not converted to an int.
  const Case cases[] = {
      {R"({"keyData":["a"]})", "valueData"},
      {R"({"keyData":["a",2],"valueData":[1,2]})", "keyData[1]"},
      {R"({"keyData":["a"],"valueData":["1"]})", "valueData[0]"},
  };
  for (const Case& c : cases) {
    StringIntDictionary d;
    d["kept"] = 1;
    try {
      d.LoadJson(engine::JsonReader::Parse(c.text, "pairs.json"));
      // Without this line, a load that threw nothing would skip the field check unnoticed.
      ADD_FAILURE() << "loaded " << c.text;
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.field(), c.field) << c.text;
    }
    // The old pair survives a failed load, so the pairs may be replaced only after both lists have
    // been read in full.
    EXPECT_EQ(Contents(d), (Pairs{{"kept", 1}})) << c.text;
  }
}

class ShapeDictionary
    : public Quillmere::QMHelpers::SerializationHelpers::SerializedDictionary<int,
                                                                              Quillmere::QMHelpers::Class::BoolMatrix> {
};

TEST(SerializedDictionaryTest, ValuesCanBeMatrices) {
  using Quillmere::QMHelpers::Class::BoolMatrix;
  ShapeDictionary shapes;
  BoolMatrix bar(3, 1);
  // Cell (1, 0) is column 1 of the only row, which puts true in the middle of the three values
  // written below.
  bar(1, 0) = true;
  shapes.Set(4, bar);
  JsonWriter writer;
  shapes.WriteJson(writer);
  EXPECT_EQ(writer.text(), R"({"keyData":[4],"valueData":[{"values":[false,true,false],"width":3,"height":1}]})");
  ShapeDictionary loaded;
  loaded.LoadJson(engine::JsonReader::Parse(writer.text(), "shapes.json"));
  EXPECT_EQ(loaded.At(4), bar);
}

}  // namespace
