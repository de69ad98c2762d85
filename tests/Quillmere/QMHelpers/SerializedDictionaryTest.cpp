#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Quillmere/QMHelpers/SerializationHelpers/SerializedDictionary.h"

namespace {

class StringIntDictionary : public Quillmere::QMHelpers::SerializationHelpers::SerializedDictionary<std::string, int> {};

using Pairs = std::vector<std::pair<std::string, int>>;

Pairs Contents(const StringIntDictionary& d) { return Pairs(d.begin(), d.end()); }

TEST(SerializedDictionaryTest, BeforeSerializeMirrorsThePairsInInsertionOrder) {
  StringIntDictionary d;
  d["a"] = 1;
  d["b"] = 2;
  d.keyData = {"stale"};
  d.valueData = {9, 9};
  d.OnBeforeSerialize();
  EXPECT_EQ(d.keyData, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.valueData, (std::vector<int>{1, 2}));

  // Many keys, added in an order no hash would give back.
  StringIntDictionary many;
  std::vector<std::string> keys;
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
  const Case cases[] = {
      {{"a", "b", "a"}, {1, 2, 3}, {{"a", 3}, {"b", 2}}},  // the later duplicate wins, in place
      {{"a", "b"}, {1}, {{"a", 1}}},
      {{"a"}, {1, 2}, {{"a", 1}}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    StringIntDictionary d;
    d["old"] = 0;
    d.keyData = c.keys;
    d.valueData = c.values;
    d.OnAfterDeserialize();
    EXPECT_EQ(Contents(d), c.expected);
    EXPECT_EQ(d.keyData, c.keys);
    EXPECT_EQ(d.valueData, c.values);
  }
}

TEST(SerializedDictionaryTest, RoundTripsThroughTheLists) {
  StringIntDictionary d;
  d.Add("gold", 5);
  d.Add("food", 7);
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
  EXPECT_TRUE(d.Remove("b"));
  EXPECT_EQ(d.At("c"), 3);  // entries after a removed one are still found
  EXPECT_EQ(d.At("a"), 4);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
}

}  // namespace
