/*
 * Puts visitors that are not player ants on a food, a gate and a rock, and checks that nothing is
 * consumed, paid, played or pulsed. The table runs the same test for an enemy ant, a boss ant and
 * a plain object with a collider. The gate's log line is the one trace a visit leaves, and it also
 * proves that the contact took place.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/Tunnelwick/Elements/ElementsFixture.h"

using namespace elements_test;
using engine::Vector2;

namespace {

// Compares the whole line, so a longer message that merely contains the name does not count.
bool Logged(const testing_support::LogCapture& log, const std::string& line) {
  for (const auto& l : log.lines())
    if (l.level == engine::LogLevel::Info && l.text == line) return true;
  return false;
}

enum class Stranger { EnemyAnt, BossAnt, NoAnt };

struct StrangerCase {
  std::string name;
  Stranger who;
};

class StrangerTable : public ElementsFixture, public ::testing::WithParamInterface<StrangerCase> {
 protected:
  // Something that is not a player ant, with a small solid box, placed at `at`.
  void Visit(Vector2 at) {
    switch (GetParam().who) {
      case Stranger::EnemyAnt: AntsAt(MakeEnemy(), 1, at); break;
      case Stranger::BossAnt: AntsAt(MakeEnemy(true), 1, at); break;
      case Stranger::NoAnt: {
        auto* go = engine::GameObject::Create("Pebble");
        go->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
        go->transform()->SetPosition(at);
        break;
      }
    }
  }
};

TEST_P(StrangerTable, ChangesNothingAtFoodGateOrRock) {
  Food* food = MakeFood({-3, -5});
  Multiply* gate = MakeGate({0, -5}, 3);
  Rock* rock = MakeRock({3, -5}, 2);
  // These two wait at y 3, away from the elements at y -5, so the count of 2 below would show it
  // if a stranger set off the gate.
  AntsAt(player, 2, {0, 3});
  // A frame before the visits lets the elements start up first.
  Frame();
  Visit({-3, -5});
  Visit({0, -5});
  Visit({3, -5});
  Frames(3);
  EXPECT_FALSE(food->IsEaten());
  EXPECT_FALSE(gate->isUsed);
  EXPECT_EQ(player->Ants().Count(), 2u);
  EXPECT_EQ(rock->power, 2);
  EXPECT_EQ(rock->powerText->text(), "2");
  EXPECT_EQ(SpritesInHud("Meal") + SpritesInHud("Gold"), 0);
  EXPECT_EQ(services.audio->requests().size(), 0u);
  EXPECT_EQ(Pulses(), 0u);
  // The gate names the visitor, whoever it is.
  EXPECT_TRUE(Logged(log, GetParam().name == "NoAnt" ? "Pebble" : GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Elements, StrangerTable,
                         ::testing::Values(StrangerCase{"EnemyAnt", Stranger::EnemyAnt},
                                           StrangerCase{"BossAnt", Stranger::BossAnt},
                                           StrangerCase{"NoAnt", Stranger::NoAnt}),
                         colony_test::CaseName{});

}  // namespace
