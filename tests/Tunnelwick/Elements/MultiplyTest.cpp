/*
 * Checks a gate that multiplies the player's colony once and is then spent. The tests place ants
 * on it, run a frame and compare the number of visible ants with the count before; the log shows
 * how many contacts the gate noticed, including those that changed nothing.
 */
#include <gtest/gtest.h>

#include "tests/Tunnelwick/Elements/ElementsFixture.h"

using namespace elements_test;
using engine::Vector2;

namespace {

class MultiplyTest : public ElementsFixture {
 protected:
  static constexpr Vector2 kAt{0, -5};

  std::size_t ContactsLogged(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& l : log.lines())
      if (l.level == engine::LogLevel::Info && l.text == name) ++n;
    return n;
  }
};

TEST_F(MultiplyTest, TheLabelShowsTheFactor) {
  Multiply* gate = MakeGate(kAt, 3);
  Frame();
  EXPECT_EQ(gate->multiplierText->text(), "x3");
}

TEST_F(MultiplyTest, SeveralPlayerAntsInOneStepMultiplyOnceAndEachIsLogged) {
  Multiply* gate = MakeGate(kAt, 3);
  std::vector<Ant*> ants = AntsAt(player, 3, kAt);
  Frame();
  EXPECT_TRUE(gate->isUsed);
  // Three ants times three is 9. Had each of the three contacts multiplied, the count would be far
  // higher.
  EXPECT_EQ(player->Ants().Count(), 9u);
  EXPECT_FLOAT_EQ(player->Power(), 9);
  EXPECT_EQ(ContactsLogged("Ant"), 3u);
  // The gate stays, and a later crossing changes nothing.
  Place(ants[0], {0, 3});
  // This frame lets the physics see the ant outside, so that coming back counts as a new contact.
  Frame();
  Place(ants[0], kAt);
  Frame();
  EXPECT_TRUE(gate->gameObject()->activeInHierarchy());
  EXPECT_EQ(player->Ants().Count(), 9u);
  EXPECT_EQ(ContactsLogged("Ant"), 4u);
}

struct SpentCase {
  std::string name;
  int multiplier;
  bool antInSet;  // false: an ant of the colony that has already left its set
  std::size_t visibleAfter;
};

class SpentTable : public MultiplyTest, public ::testing::WithParamInterface<SpentCase> {};

TEST_P(SpentTable, TheGateIsSpentEvenWhenItAddsNothing) {
  const SpentCase& k = GetParam();
  Multiply* gate = MakeGate(kAt, k.multiplier);
  if (k.antInSet) {
    AntsAt(player, 2, kAt);
  } else {
    // Tied to the colony by SetColony alone, this ant is not in the colony's set: the gate meets a
    // player ant but has 0 ants to multiply, and 0 times 4 stays 0.
    auto* ant = engine::Instantiate<Ant>(colony_test::AntPrefab({.collider = true}), engine::Vector3{kAt.x, kAt.y, 0});
    ant->SetColony(player);
  }
  Frame();
  EXPECT_TRUE(gate->isUsed);
  EXPECT_EQ(player->Ants().Count(), k.visibleAfter);
}

INSTANTIATE_TEST_SUITE_P(Multiply, SpentTable,
                         ::testing::Values(SpentCase{"FactorOne", 1, true, 2u},
                                           SpentCase{"NoVisibleAnts", 4, false, 0u}),
                         colony_test::CaseName{});

}  // namespace
