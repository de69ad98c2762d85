/*
 * Checks the small value helpers for numbers, texts, vectors and arrays, mostly through tables of
 * input and expected result that concentrate on the edges: band limits, malformed UTF-8, the ends
 * of the int range. Two kinds of state reach beyond a single call. The decimal separator and the
 * global C++ locale are replaced through scoped objects, and the engine's random generator is
 * seeded before the draws so that each run sees the same numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <locale>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Quillmere/QMHelpers/Extensions/ArrayExtensions.h"
#include "Quillmere/QMHelpers/Extensions/BoolExtensions.h"
#include "Quillmere/QMHelpers/Extensions/IntegerExtensions.h"
#include "Quillmere/QMHelpers/Extensions/RichTextExtensions.h"
#include "Quillmere/QMHelpers/Extensions/StringExtensions.h"
#include "Quillmere/QMHelpers/Extensions/VectorExtensions.h"
#include "ScopedDecimalSeparator.h"
#include "engine/core/Random.h"

namespace {

using namespace Quillmere::QMHelpers::Extensions;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

TEST(BoolExtensionsTest, FlagsRoundTripThroughInts) {
  EXPECT_EQ(BoolExtensions::ToInt(true), 1);
  EXPECT_EQ(BoolExtensions::ToInt(false), 0);
  EXPECT_TRUE(IntegerExtensions::ToBool(1));
  EXPECT_TRUE(IntegerExtensions::ToBool(-3));
  EXPECT_TRUE(IntegerExtensions::ToBool(INT_MIN));
  EXPECT_FALSE(IntegerExtensions::ToBool(0));
  for (bool flag : {true, false}) EXPECT_EQ(IntegerExtensions::ToBool(BoolExtensions::ToInt(flag)), flag);
}

struct MinimalCase {
  int value;
  const char* text;
};

TEST(IntegerExtensionsTest, ToMinimalStringBandsAndRounding) {
  testing_support::ScopedDecimalSeparator dot(".");
  // The band is chosen from the value before rounding, so a value just under a limit keeps its
  // unit: 999'999 rounds to "1000k" and not "1m", and 999'999'999 to "1000m".
  const MinimalCase cases[] = {
      {0, "0"},
      {999, "999"},
      {-5000, "-5000"},
      {INT_MIN, "-2147483648"},
      {1000, "1k"},
      {1001, "1k"},
      {1004, "1k"},
      {1005, "1.01k"},  // a half rounds up, though 1.005 has no exact binary form
      {1050, "1.05k"},
      {1234, "1.23k"},
      {1500, "1.5k"},
      {9994, "9.99k"},
      {9995, "10k"},
      {9999, "10k"},
      {10'000, "10k"},
      {10'049, "10k"},
      {10'050, "10.1k"},
      {12'345, "12.3k"},
      {99'949, "99.9k"},
      {99'999, "100k"},
      {100'000, "100k"},
      {100'499, "100k"},
      {100'500, "101k"},
      {250'000, "250k"},
      {999'999, "1000k"},
      {1'000'000, "1m"},
      {2'400'000, "2m"},
      {2'499'999, "2m"},
      {2'500'000, "3m"},
      {12'499'999, "12m"},
      {999'999'999, "1000m"},
      {1'000'000'000, "1000000000"},
      {INT_MAX, "2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntegerExtensions::ToMinimalString(c.value), c.text) << c.value;
}

// A decimal comma that also asks for digit grouping: the global C++ locale is not what the texts
// follow, and they never group.
class CommaNumpunct : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character's numeric value is the group size, so this asks for groups of three: a stream
  // using this facet would write 250000 as 250.000.
  std::string do_grouping() const override { return "\3"; }
};

class GlobalLocaleGuard {
 public:
  // Setting the global locale returns the one it replaces, so installing and remembering are one
  // step; the destructor puts the old one back even if the test leaves early.
  explicit GlobalLocaleGuard(const std::locale& locale) : _previous(std::locale::global(locale)) {}
  ~GlobalLocaleGuard() { std::locale::global(_previous); }

 private:
  std::locale _previous;
};

TEST(IntegerExtensionsTest, ToMinimalStringUsesTheUsersDecimalSeparatorWithoutGrouping) {
  testing_support::ScopedDecimalSeparator comma(",");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(1500), "1,5k");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(1234), "1,23k");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(12'345), "12,3k");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(999'999), "1000k");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(999'999'999), "1000m");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(-5000), "-5000");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(1'000'000'000), "1000000000");
}

TEST(IntegerExtensionsTest, ToMinimalStringKeepsASeparatorOfSeveralBytesWhole) {
  const std::pair<const char*, const char*> cases[] = {
      {"\u066b", "1\u066b5k"},  // Arabic decimal separator, two bytes
      {"\u202f", "1\u202f5k"},  // narrow no-break space, three bytes
  };
  for (const auto& [separator, text] : cases) {
    testing_support::ScopedDecimalSeparator scoped(separator);
    EXPECT_EQ(IntegerExtensions::ToMinimalString(1500), text);
    // With no fraction left the separator has to go as a whole; trimming a single byte would leave
    // part of a character in front of the "k".
    EXPECT_EQ(IntegerExtensions::ToMinimalString(1000), "1k");
  }
}

TEST(IntegerExtensionsTest, ToMinimalStringIgnoresTheGlobalCppLocale) {
  testing_support::ScopedDecimalSeparator dot(".");
  // The locale takes ownership of the facet, so the bare `new` needs no delete. Text made by a
  // stream under this locale would read "1,5k".
  GlobalLocaleGuard guard(std::locale(std::locale::classic(), new CommaNumpunct));
  EXPECT_EQ(IntegerExtensions::ToMinimalString(1500), "1.5k");
  EXPECT_EQ(IntegerExtensions::ToMinimalString(250'000), "250k");
}

TEST(RichTextExtensionsTest, ColorWrapsTheTextInATag) {
  // Neither argument is checked or escaped: an empty text still gets its tag, and an unknown
  // colour name is passed through.
  EXPECT_EQ(RichTextExtensions::Color("Hi", "red"), "<color=red>Hi</color>");
  EXPECT_EQ(RichTextExtensions::Color("", "#FF000080"), "<color=#FF000080></color>");
  EXPECT_EQ(RichTextExtensions::Color("a b", "not a colour"), "<color=not a colour>a b</color>");
}

// A space goes before a capital A-Z when the character before it is a letter, a digit or an
// underscore. Capitals in a row are therefore all parted, "ABC" to "A B C", while one at the start
// or after a space, hyphen or bracket stays as it is.
TEST(StringExtensionsTest, AddSpacesToCamelCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"MealProductionLevel", "Meal Production Level"},
      {"IsFirstPlayTutorialDone", "Is First Play Tutorial Done"},
      {"ABC", "A B C"},
      {"Already Spaced Text", "Already Spaced Text"},
      {"camelCase", "camel Case"},
      {"Level2Boss", "Level2 Boss"},
      {"snake_Case", "snake_ Case"},
      {"x-Ray (Big)", "x-Ray (Big)"},
      {"lower", "lower"},
      {"", ""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(StringExtensions::AddSpacesToCamelCase(input), expected);
}

// The character before the capital must be read whole: in the first case the byte before "Bar" is
// only the second half of a letter. Letters, combining marks, decimal digits and connector
// punctuation call for a space; symbols, spaces and other numerals do not.
TEST(StringExtensionsTest, AddSpacesToCamelCaseTakesLettersOfEveryScript) {
  const std::pair<const char*, const char*> cases[] = {
      {"Caf\u00e9Bar", "Caf\u00e9 Bar"},                       // two-byte letter
      {"Cafe\u0301Bar", "Cafe\u0301 Bar"},                     // decomposed: a combining accent belongs to its letter
      {"\u0416Bar", "\u0416 Bar"},                             // Cyrillic
      {"\u4e2dBar", "\u4e2d Bar"},                             // CJK, three bytes
      {"\U00020000Bar", "\U00020000 Bar"},                     // four bytes, outside the basic plane
      {"\u0663Bar", "\u0663 Bar"},                             // Arabic-Indic digit three
      {"\u203fBar", "\u203f Bar"},                             // connector punctuation, like the underscore
      {"\u00c9cole\u00c9t\u00e9", "\u00c9cole\u00c9t\u00e9"},  // capitals beyond A-Z get no space
      {"Price\u00a0Tag", "Price\u00a0Tag"},                    // no-break space is no letter
      {"x\u00d7Bar", "x\u00d7Bar"},                            // multiplication sign is no letter
      {"\U0001F600Bar", "\U0001F600Bar"},                      // emoji is no letter
      {"\u2160Bar", "\u2160Bar"},                              // a letter-like numeral is no decimal digit
  };
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(StringExtensions::AddSpacesToCamelCase(input), expected) << input;
}

TEST(StringExtensionsTest, AddSpacesToCamelCaseKeepsMalformedBytesAndCountsThemAsNoLetter) {
  // The literals are split because a hex escape takes in as many hex digits as follow, and the
  // "Ba" of "Bar" would be read as part of it.
  const std::pair<std::string, std::string> cases[] = {
      {"a\x80"
       "Bar",
       "a\x80"
       "Bar"},  // stray continuation byte
      {"a\xc3"
       "Bar",
       "a\xc3"
       "Bar"},  // lead byte cut short by ASCII
      {"a\xc0\xa9"
       "Bar",
       "a\xc0\xa9"
       "Bar"},  // overlong form of U+0029
      {"a\xed\xa0\x80"
       "Bar",
       "a\xed\xa0\x80"
       "Bar"},  // a surrogate
      {"a\xf4\x90\x80\x80"
       "Bar",
       "a\xf4\x90\x80\x80"
       "Bar"},                 // past U+10FFFF
      {"end\xc3", "end\xc3"},  // cut short by the end of the text
      {"\xc3\xa9\xe9"
       "Bar",
       "\xc3\xa9\xe9"
       "Bar"},  // a Latin-1 byte after a good letter
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(StringExtensions::AddSpacesToCamelCase(input), expected);
}

TEST(StringExtensionsTest, ReplaceChars) {
  const std::unordered_set<char> separators{'-', '_', '.'};
  const std::unordered_set<char> none;
  EXPECT_EQ(StringExtensions::ReplaceChars("a-b_c.d e", &separators, ' '), "a b c d e");
  // The replacement is itself in the set: each character is replaced once, and runs are not
  // collapsed.
  EXPECT_EQ(StringExtensions::ReplaceChars("--", &separators, '-'), "--");
  EXPECT_EQ(StringExtensions::ReplaceChars("a-b", &none, ' '), "a-b");
  EXPECT_EQ(StringExtensions::ReplaceChars("a-b", nullptr, ' '), "a-b");
  EXPECT_EQ(StringExtensions::ReplaceChars("", &separators, ' '), "");
}

TEST(VectorExtensionsTest, ComponentPicks) {
  EXPECT_EQ(VectorExtensions::ToXZ(Vector3{1, 2, 3}), (Vector2{1, 3}));
  EXPECT_EQ(VectorExtensions::ToXY(Vector3{1, 2, 3}), (Vector2{1, 2}));
  EXPECT_EQ(VectorExtensions::Min(Vector2Int{3, -2}), -2);
  EXPECT_EQ(VectorExtensions::Min(Vector2Int{4, 4}), 4);
  EXPECT_EQ(VectorExtensions::Sum(Vector3{1, 2, 3}, Vector2{10, 20}), (Vector3{11, 22, 3}));
}

TEST(VectorExtensionsTest, CloneReplacesOnlyTheGivenComponents) {
  Vector3 v3{1, 2, 3};
  EXPECT_EQ(VectorExtensions::Clone(v3), v3);
  EXPECT_EQ(VectorExtensions::Clone(v3, std::nullopt, 9.0f), (Vector3{1, 9, 3}));
  // A given 0 replaces the component; only std::nullopt keeps it.
  EXPECT_EQ(VectorExtensions::Clone(v3, 7.0f, std::nullopt, 0.0f), (Vector3{7, 2, 0}));
  Vector2 v2{1, 2};
  EXPECT_EQ(VectorExtensions::Clone(v2), v2);
  EXPECT_EQ(VectorExtensions::Clone(v2, 5.0f), (Vector2{5, 2}));
  EXPECT_EQ(VectorExtensions::Clone(v2, std::nullopt, 0.0f), (Vector2{1, 0}));
}

// Collects the distinct results. With four possible values, 400 draws leave practically no chance
// of missing one, so the set shows the exact range.
std::set<int> DrawMany(Vector2Int range, bool includeY, int draws = 400) {
  std::set<int> seen;
  for (int i = 0; i < draws; ++i) seen.insert(VectorExtensions::PickRandom(range, includeY));
  return seen;
}

TEST(VectorExtensionsTest, PickRandomIncludesYOnlyWhenAsked) {
  engine::Random::InitState(7);
  EXPECT_EQ(DrawMany({2, 5}, true), (std::set<int>{2, 3, 4, 5}));
  EXPECT_EQ(DrawMany({2, 5}, false), (std::set<int>{2, 3, 4}));
  EXPECT_EQ(DrawMany({7, 7}, true), (std::set<int>{7}));
  // DrawMany passes includeY explicitly, so the default needs draws of its own.
  std::set<int> byDefault;
  for (int i = 0; i < 400; ++i) byDefault.insert(VectorExtensions::PickRandom({2, 5}));
  EXPECT_EQ(byDefault, (std::set<int>{2, 3, 4, 5}));
}

// An inclusive upper end of INT_MAX cannot be handled by adding 1 to it in int, which would
// overflow.
TEST(VectorExtensionsTest, PickRandomReachesIntMax) {
  engine::Random::InitState(11);
  EXPECT_EQ(DrawMany({INT_MAX - 1, INT_MAX}, true), (std::set<int>{INT_MAX - 1, INT_MAX}));
  EXPECT_EQ(DrawMany({INT_MAX, INT_MAX}, true), (std::set<int>{INT_MAX}));
  EXPECT_EQ(DrawMany({INT_MAX - 1, INT_MAX}, false), (std::set<int>{INT_MAX - 1}));

  // Near the top the draw is still the one [x, y + 1) would make.
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    engine::Random::InitState(seed);
    int top = VectorExtensions::PickRandom({INT_MAX - 9, INT_MAX});
    // Seeding again gives both ranges, each of ten values, the same draw, so the results must lie
    // equally far from their lower ends: a low of 4 goes with a top of INT_MAX - 5.
    engine::Random::InitState(seed);
    int low = VectorExtensions::PickRandom({0, 9});
    EXPECT_EQ(top, INT_MAX - 9 + low) << seed;
  }

  // The full range holds 2^32 values, a count that does not fit in 32 bits. Among 64 draws repeats
  // are rare, and both signs must turn up, which a range cut short by overflow could fail to give.
  std::set<int> full = DrawMany({INT_MIN, INT_MAX}, true, 64);
  EXPECT_GT(full.size(), 60u);
  EXPECT_LT(*full.begin(), 0);
  EXPECT_GT(*full.rbegin(), 0);
}

TEST(VectorExtensionsTest, IsInRangeTakesThePairInEitherOrder) {
  for (Vector2Int range : {Vector2Int{5, 2}, Vector2Int{2, 5}}) {
    EXPECT_TRUE(VectorExtensions::IsInRange(range, 2));
    EXPECT_TRUE(VectorExtensions::IsInRange(range, 3));
    EXPECT_TRUE(VectorExtensions::IsInRange(range, 5));
    EXPECT_FALSE(VectorExtensions::IsInRange(range, 1));
    EXPECT_FALSE(VectorExtensions::IsInRange(range, 6));
  }
  // The width of this pair does not fit in an int, so the test has to hold without subtracting one
  // end from the other.
  EXPECT_TRUE(VectorExtensions::IsInRange({INT_MIN, INT_MAX}, 0));
}

TEST(VectorExtensionsTest, LerpClampsT) {
  EXPECT_FLOAT_EQ(VectorExtensions::Lerp({10, 20}, 1.5f), 20.0f);
  EXPECT_FLOAT_EQ(VectorExtensions::Lerp({10, 20}, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(VectorExtensions::Lerp({10, 20}, 0.5f), 15.0f);
  // The pair is not sorted first: a quarter of the way from 20 down to 10 is 17.5.
  EXPECT_FLOAT_EQ(VectorExtensions::Lerp({20, 10}, 0.25f), 17.5f);
}

TEST(ArrayExtensionsTest, FillWithSetsEverySlot) {
  std::array<int, 4> numbers{1, 2, 3, 4};
  ArrayExtensions::FillWith(numbers, 9);
  EXPECT_EQ(numbers, (std::array<int, 4>{9, 9, 9, 9}));

  // The elements of vector<bool> are reached through proxy objects, so filling by plain `bool&`
  // would not compile.
  std::vector<bool> flags{true, false, true};
  ArrayExtensions::FillWith(flags, false);
  EXPECT_EQ(flags, (std::vector<bool>{false, false, false}));

  std::vector<std::string> empty;
  // Filling does not add slots, so an empty container stays empty.
  ArrayExtensions::FillWith(empty, std::string("x"));
  EXPECT_TRUE(empty.empty());

  int shared = 0;
  std::vector<int*> slots(3, nullptr);
  // The pointer is what gets copied: the three slots share one int.
  ArrayExtensions::FillWith(slots, &shared);
  for (int* slot : slots) EXPECT_EQ(slot, &shared);
}

}  // namespace
