/*
 * Checks the list, gcd and enum helpers, with randomness taken from the engine's global generator.
 * Tests seed it through InitState and then either count outcomes over many picks or compare the
 * next raw draw with that of a known sequence, which shows whether a call consumed draws. Since
 * the generator is shared state, the seeding has to come right before the calls being measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Extensions/ListExtensions.h"
#include "Quillmere/QMHelpers/Methods/EnumHelper.h"
#include "Quillmere/QMHelpers/Methods/Math.h"
#include "engine/core/Random.h"

// The values are powers of two, so they differ from the positions 0 to 3: a position cast straight
// to Suit would give 0 or 3, which are no suits.
enum class Suit { Clubs = 1, Diamonds = 2, Hearts = 4, Spades = 8 };

// This has to stand before the first use of EnumHelper with Suit, and the array's order is the
// order GetValues is expected to return.
template <>
struct Quillmere::QMHelpers::Methods::EnumValues<Suit> {
  static constexpr std::array values{Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};
};

namespace {

using Quillmere::QMHelpers::Extensions::ListExtensions;
using Quillmere::QMHelpers::Methods::EnumHelper;
using Quillmere::QMHelpers::Methods::Math;

// The next raw draw tells whether a call consumed any.
int NextDraw() { return engine::Random::Range(0, 1'000'000); }

// Reseeding throws away the current state, so a test takes its own draw before calling this.
int DrawAfterSeed(std::uint32_t seed) {
  engine::Random::InitState(seed);
  return NextDraw();
}

struct GcdCase {
  int a, b, gcd;
};

TEST(MathTest, GCD) {
  // The signs follow Euclid's steps with C++'s truncating remainder: (4, -6) goes to (-6, 4), (4,
  // -2), (-2, 0) and so gives -2. INT_MIN with -1 needs care, because INT_MIN % -1 overflows int.
  const GcdCase cases[] = {
      {12, 18, 6},       {7, 0, 7},     {0, 7, 7},   {0, 0, 0},         {4, -6, -2},
      {-12, 18, 6},      {12, -18, -6}, {5, -1, -1}, {INT_MIN, -1, -1}, {INT_MIN, 0, INT_MIN},
      {-1, INT_MIN, -1}, {17, 5, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Math::GCD(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

TEST(MathTest, RandomPercentageStaysWithinZeroAndOne) {
  engine::Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    float p = Math::RandomPercentage();
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 1.0f);
  }
}

TEST(ListExtensionsTest, CalculateGCD) {
  // The empty list's 1 is a case of its own and can't be the start value of a running gcd, since
  // starting from 1 would turn {5} into 1.
  const std::pair<std::vector<int>, int> cases[] = {
      {{}, 1},     {{5}, 5},      {{-7}, -7},          {{12, 18, 27}, 3},
      {{0, 0}, 0}, {{4, -6}, -2}, {{INT_MIN, -1}, -1}, {{18, 12, 0}, 6},
  };
  for (const auto& [numbers, gcd] : cases) EXPECT_EQ(ListExtensions::CalculateGCD(numbers), gcd);
}

TEST(ListExtensionsTest, PickRandomOfOneElementIsThatElement) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    engine::Random::InitState(seed);
    EXPECT_EQ(ListExtensions::PickRandom(std::vector<std::string>{"only"}), "only");
  }
}

TEST(ListExtensionsTest, PickRandomIsUniform) {
  engine::Random::InitState(42);
  const std::vector<int> list{10, 20, 30, 40};
  std::map<int, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[ListExtensions::PickRandom(list)];
  ASSERT_EQ(counts.size(), 4u);
  // The mean is 1000 per value with a standard deviation of about 27, so a margin of 150 leaves
  // room for chance but not for a skewed pick.
  for (const auto& [value, count] : counts) {
    EXPECT_GT(count, 850) << value;
    EXPECT_LT(count, 1150) << value;
  }
}

TEST(ListExtensionsTest, PickRandomOnAnEmptyListThrowsWithoutDrawing) {
  const std::vector<int> empty;
  engine::Random::InitState(5);
  EXPECT_THROW(ListExtensions::PickRandom(empty), std::out_of_range);
  EXPECT_THROW(ListExtensions::PickRandom(empty, [](int) { return true; }), std::out_of_range);
  // Drawn into a variable first: as two arguments of one comparison, this draw and the reseeding
  // one could run in either order.
  int next = NextDraw();
  EXPECT_EQ(next, DrawAfterSeed(5));
}

TEST(ListExtensionsTest, PickRandomWithAConditionReturnsOnlyQualifyingElements) {
  engine::Random::InitState(9);
  const std::vector<int> list{1, 2, 3, 4};
  std::map<int, int> counts;
  for (int i = 0; i < 2000; ++i) ++counts[ListExtensions::PickRandom(list, [](int n) { return n % 2 == 0; })];
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_GT(counts[2], 850);
  EXPECT_GT(counts[4], 850);
}

TEST(ListExtensionsTest, PickRandomWithAConditionDrawsUntilAMatch) {
  // The up-front check must not change the draws: the pick is the first qualifying draw.
  const std::vector<int> list{1, 3, 5, 6, 7, 9};
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    engine::Random::InitState(seed);
    int picked = ListExtensions::PickRandom(list, [](int n) { return n == 6; });
    int afterPick = NextDraw();

    engine::Random::InitState(seed);
    // Replays the expected draws by hand: indices from 0 to 5 until index 3, which holds the 6,
    // comes up.
    while (list[static_cast<std::size_t>(engine::Random::Range(0, 6))] != 6) {}
    EXPECT_EQ(picked, 6);
    // Equal next draws mean that both ways left the generator in the same state, so PickRandom
    // used up just the draws of the loop above.
    EXPECT_EQ(afterPick, NextDraw()) << seed;
  }
}

TEST(ListExtensionsTest, PickRandomWithAConditionNothingMeetsThrowsWithoutDrawing) {
  engine::Random::InitState(6);
  // Drawing until a match would never end here, so the lack of a match must be found before the
  // first draw.
  EXPECT_THROW(ListExtensions::PickRandom(std::vector<int>{1, 3, 5}, [](int n) { return n % 2 == 0; }),
               std::out_of_range);
  int next = NextDraw();
  EXPECT_EQ(next, DrawAfterSeed(6));
}

TEST(ListExtensionsTest, ShuffleKeepsTheElements) {
  engine::Random::InitState(1);
  std::vector<int> one{7};
  ListExtensions::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});

  std::vector<int> empty;
  ListExtensions::Shuffle(empty);
  EXPECT_TRUE(empty.empty());

  // Already sorted and with a duplicate 1, so sorting a shuffled copy must restore it exactly; a
  // lost or doubled element would show.
  const std::vector<int> original{1, 1, 2, 3, 5, 8, 13, 21, 34, 55};
  for (int round = 0; round < 20; ++round) {
    std::vector<int> list = original;
    ListExtensions::Shuffle(list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, original);
  }

  // std::vector<bool> hands out proxy objects instead of bool&, so the swap inside Shuffle must
  // also work without real references to the elements.
  std::vector<bool> flags{true, false, false};
  ListExtensions::Shuffle(flags);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
}

TEST(ListExtensionsTest, ShuffleDrawsOverTheWholeList) {
  // Swapping with any index makes 27 equally likely draw sequences over 6 orders of three
  // elements: three orders come out 5 times in 27, the other three 4 times.
  engine::Random::InitState(2024);
  std::map<std::vector<int>, int> counts;
  const int rounds = 27'000;
  for (int i = 0; i < rounds; ++i) {
    std::vector<int> list{0, 1, 2};
    ListExtensions::Shuffle(list);
    ++counts[list];
  }
  // The numbers are shares of 27: over 27,000 rounds a 4 means 4000 and a 5 means 5000. The
  // tolerance of 250 keeps the two groups apart, and an unbiased shuffle, with about 4500 for each
  // order, would fail.
  const std::map<std::vector<int>, int> expected{{{0, 1, 2}, 4}, {{0, 2, 1}, 5}, {{1, 0, 2}, 5},
                                                 {{1, 2, 0}, 5}, {{2, 0, 1}, 4}, {{2, 1, 0}, 4}};
  ASSERT_EQ(counts.size(), expected.size());
  for (const auto& [order, share] : expected)
    EXPECT_NEAR(counts[order], share * rounds / 27, 250) << order[0] << order[1] << order[2];
}

TEST(ListExtensionsTest, RemoveAll) {
  struct Case {
    std::vector<int> list;
    int item;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{2, 1, 2, 3, 2}, 2, {1, 3}},
      {{1, 3}, 2, {1, 3}},
      {{2, 2}, 2, {}},
      {{}, 2, {}},
  };
  // Taken by value because RemoveAll edits the list in place and the table is const.
  for (Case c : cases) {
    ListExtensions::RemoveAll(c.list, c.item);
    EXPECT_EQ(c.list, c.expected);
  }

  std::vector<int> list{2, 1, 2, 3};
  // If the item were read through a reference during compaction, moving the 1 into slot 0 would
  // change it from 2 to 1, and the later 2 would survive as {1, 2, 3}.
  ListExtensions::RemoveAll(list, list[0]);  // the item is one of the list's own elements
  EXPECT_EQ(list, (std::vector<int>{1, 3}));
}

TEST(EnumHelperTest, GetValuesListsEveryValueInOrder) {
  EXPECT_EQ(EnumHelper::GetValues<Suit>(),
            (std::vector<Suit>{Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades}));
}

TEST(EnumHelperTest, PickRandom) {
  engine::Random::InitState(8);
  std::map<Suit, int> any;
  std::map<Suit, int> red;
  for (int i = 0; i < 400; ++i) {
    ++any[EnumHelper::PickRandom<Suit>()];
    ++red[EnumHelper::PickRandom<Suit>([](Suit s) { return s == Suit::Diamonds || s == Suit::Hearts; })];
  }
  EXPECT_EQ(any.size(), 4u);
  EXPECT_EQ(red.size(), 2u);
  EXPECT_TRUE(red.contains(Suit::Diamonds));
  EXPECT_TRUE(red.contains(Suit::Hearts));
  EXPECT_THROW(EnumHelper::PickRandom<Suit>([](Suit) { return false; }), std::out_of_range);
}

}  // namespace
