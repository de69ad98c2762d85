/*
 * Checks the small value and callback types without starting an engine: random ranges and seeding,
 * signals with their tokens and connections, combinable actions, and cell hashing. The event tests
 * record calls in a local list or counter, then change the subscriptions and raise again to see
 * who is still heard.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_set>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"

using namespace engine;

namespace {

TEST(RandomTest, IntegerRangesExcludeTheMaximumFloatRangesIncludeBoth) {
  Random::InitState(7);
  std::set<int> seen;
  // With 2000 draws over three values a missing one is out of the question in practice, so the set
  // shows both ends: 2 is reached and 5 is not.
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(2, 5));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(Random::Range(9, 9), 9);
  EXPECT_EQ(Random::Range(INT_MIN, INT_MIN + 1), INT_MIN);
  int wide = Random::Range(INT_MIN, INT_MAX);  // a span wider than int must not overflow
  EXPECT_LT(wide, INT_MAX);
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    float v = Random::value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  for (int i = 0; i < 1000; ++i) EXPECT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
}

TEST(RandomTest, SeedingRepeatsTheSequence) {
  Random::InitState(99);
  std::vector<int> a;
  for (int i = 0; i < 5; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(99);
  std::vector<int> b;
  for (int i = 0; i < 5; ++i) b.push_back(Random::Range(0, 1000));
  EXPECT_EQ(a, b);
}

TEST(EventTest, RaiseRunsOverTheHandlersPresentWhenItStarted) {
  Signal<int> e;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference and reads it at the raise,
  // when the real token has been stored.
  CallbackToken second = 0;
  e.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    e.Unsubscribe(second);                                     // removed during the raise: skipped
    e.Subscribe([&](int) { calls.push_back("added late"); });  // added during it: next raise
  });
  second = e.Subscribe([&](int) { calls.push_back("second"); });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  // The handler added in the first raise is heard now; the one that this raise adds waits in turn,
  // hence a single late entry.
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added late"}));
  EXPECT_FALSE(e.Unsubscribe(second));
}

TEST(EventTest, AConnectionUnsubscribesWhenItGoesWhicheverGoesFirst) {
  int calls = 0;
  auto signal = std::make_unique<Signal<>>();
  Event<>& event = *signal;  // what subscribers see: no Raise
  {
    Connection c = event.Connect([&] { ++calls; });
    EXPECT_TRUE(c.connected());
    signal->Raise();
    // The move hands the subscription over without doubling it: one raise before it and one after
    // make two calls, and the scope's end drops it through moved.
    Connection moved = std::move(c);
    EXPECT_FALSE(c.connected());
    signal->Raise();
  }
  signal->Raise();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(event.empty());

  Connection outlives = event.Connect([&] { ++calls; });
  signal.reset();
  outlives.Disconnect();  // the event is gone: nothing to do, nothing freed twice
  EXPECT_FALSE(outlives.connected());
  static_assert(!std::is_copy_constructible_v<Connection>);
}

TEST(EventTest, ActionCombinesAndRemovesByToken) {
  Action<float> a;
  float sum = 0;
  CallbackToken t1 = a += [&](float v) { sum += v; };
  a += [&](float v) { sum += 10 * v; };
  a(1.0f);
  EXPECT_EQ(sum, 11.0f);
  // With 1.0 both handlers add 1 + 10 = 11; after the first is removed the next call adds just 10,
  // giving 21.
  EXPECT_TRUE(a -= t1);
  a(1.0f);
  EXPECT_EQ(sum, 21.0f);
  EXPECT_EQ(a += nullptr, 0u);
}

TEST(Vector2IntTest, HashesDistinctCells) {
  std::unordered_set<Vector2Int> cells;
  // x and y both run from -20 to 19, so 40 * 40 = 1600 cells, negative coordinates among them.
  for (int x = -20; x < 20; ++x)
    for (int y = -20; y < 20; ++y) cells.insert({x, y});
  EXPECT_EQ(cells.size(), 1600u);
  EXPECT_TRUE(cells.contains({-3, 7}));
}

}  // namespace
