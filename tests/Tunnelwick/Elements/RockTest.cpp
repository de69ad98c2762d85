/*
 * Walks player ants into rocks and obstacles and checks power, label, gold, sound, haptics and
 * effects after each contact. Most tests make the rock, call Waiting to create ants out of reach,
 * and then bring them in with Touch, one per frame; the crowd test places them all at once. Gold
 * is read from the saved player data, so the tests can tell the payment from the later arrival of
 * the sprite.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "tests/Tunnelwick/Elements/ElementsFixture.h"

using namespace elements_test;
using engine::Vector2;
using Tunnelwick::Data::PlayerDataHandler;

namespace {

class RockTest : public ElementsFixture {
 protected:
  // Rock and ants share this exact point, so a placed ant is certain to overlap the area.
  static constexpr Vector2 kAt{0, -5};

  // Ants waiting out of reach, to be walked into the rock one at a time.
  std::vector<Ant*> Waiting(int count) {
    std::vector<Ant*> ants = AntsAt(player, count, {0, 3});
    // Also gives a rock made earlier its first frame, which the label checks made before any
    // contact rely on.
    Frame();
    return ants;
  }
  // The ant stays inside the area afterwards. Later touches still take just one power each, which
  // shows that an ant already inside is not counted again.
  void Touch(Ant* ant) {
    Place(ant, kAt);
    Frame();
  }
  bool LabelShown(const Rock* rock) const { return rock->powerText->transform()->parent()->gameObject()->activeSelf(); }
};

// Power runs 3, 2, 1, gone. The label disappears at 1, and the gold of 5 is paid by the third
// contact alone.
TEST_F(RockTest, EachContactTakesOnePowerAndTheLastMinesIt) {
  Rock* rock = MakeRock(kAt, 3, 5);
  // This reference turns false once the object is destroyed. The raw rock pointer gives no such
  // sign and must not be used after the last contact.
  engine::Ref<engine::GameObject> object(rock->gameObject());
  std::vector<Ant*> ants = Waiting(3);
  EXPECT_TRUE(LabelShown(rock));
  EXPECT_EQ(rock->powerText->text(), "3");
  Touch(ants[0]);
  EXPECT_TRUE(LabelShown(rock));
  EXPECT_EQ(rock->powerText->text(), "2");
  Touch(ants[1]);
  EXPECT_FALSE(LabelShown(rock));
  EXPECT_EQ(PlayerDataHandler::Gold(), 0);
  EXPECT_EQ(Pulses(), 2u);
  Touch(ants[2]);
  EXPECT_EQ(PlayerDataHandler::Gold(), 5);
  EXPECT_EQ(game->collectedGold, 5);
  EXPECT_EQ(SpritesInHud("Gold"), 1);
  EXPECT_EQ(hud->GetChild(hud->childCount() - 1)->localScale(), engine::Vector3::one() * kGoldScale);
  EXPECT_EQ(*mineEffects, 1);
  EXPECT_EQ(Pulses(), 3u);
  ASSERT_EQ(Sounds("mine"), 1u);
  const auto& mine = services.audio->requests().back();
  EXPECT_EQ(mine.options.id, 3);
  EXPECT_EQ(mine.options.track, engine::SoundTrack::Effects);
  EXPECT_EQ(mine.options.volume, 0.15f);
  EXPECT_FALSE(object);
  // Rock gold is paid at the mine; the sprite's arrival adds nothing.
  Frames(static_cast<int>(kFlight * 60) + 10);
  EXPECT_EQ(PlayerDataHandler::Gold(), 5);
  EXPECT_EQ(SpritesInHud("Gold"), 0);
}

TEST_F(RockTest, ARockOfPowerOneNeverShowsItsLabel) {
  Rock* rock = MakeRock(kAt, 1, 4);
  std::vector<Ant*> ants = Waiting(1);
  EXPECT_FALSE(LabelShown(rock));
  Touch(ants[0]);
  EXPECT_EQ(PlayerDataHandler::Gold(), 4);
}

struct GoldCase {
  std::string name;
  // Added to the gold rather than multiplied with it, despite the name: 5 + 0.2 = 5.2, rounded up
  // to 6. With 3e9 the sum passes the int range and is held at 2147483647.
  float goldMultiplier;
  int paid;
};

class GoldTable : public RockTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(GoldTable, TheUpgradeAddsToTheGoldRoundedUpAndIsSavedBeforeTheSpriteFlies) {
  game->SetGoldMultiplier(GetParam().goldMultiplier);
  MakeRock(kAt, 1, 5);
  // Touch advances a single frame while the flight takes about 30, so the gold is read while the
  // sprite is still on its way.
  Touch(Waiting(1)[0]);
  EXPECT_EQ(SpritesInHud("Gold"), 1);
  EXPECT_EQ(PlayerDataHandler::Gold(), GetParam().paid);
}

INSTANTIATE_TEST_SUITE_P(Rock, GoldTable,
                         ::testing::Values(GoldCase{"NoUpgrade", 0.0f, 5}, GoldCase{"AFifth", 0.2f, 6},
                                           // The upgrade of a level far past its table.
                                           GoldCase{"BeyondTheIntRange", 3e9f, std::numeric_limits<int>::max()}),
                         colony_test::CaseName{});

// The cost is the power left at the moment of contact, not a fixed amount. From 10, the first ant
// meets power 2 and leaves 8; the second meets power 1 and leaves 7, and the obstacle breaks.
TEST_F(RockTest, AnObstacleCostsThePowerLeftOnEachContactAndBreaksWithoutGold) {
  Rock* rock = MakeRock(kAt, 2, 5, true);
  engine::Ref<engine::GameObject> object(rock->gameObject());
  std::vector<Ant*> ants = Waiting(2);
  player->UpdatePower(10);
  EXPECT_TRUE(LabelShown(rock));
  EXPECT_EQ(rock->powerText->text(), "-2");
  EXPECT_EQ(rock->powerText->color(), engine::Color(1, 0, 0, 1));
  Touch(ants[0]);
  EXPECT_FLOAT_EQ(player->Power(), 8);
  EXPECT_FALSE(LabelShown(rock));
  Touch(ants[1]);
  EXPECT_FLOAT_EQ(player->Power(), 7);
  EXPECT_EQ(*mineEffects, 1);
  EXPECT_EQ(Pulses(), 2u);
  EXPECT_FALSE(object);
  EXPECT_EQ(PlayerDataHandler::Gold(), 0);
  EXPECT_EQ(SpritesInHud("Gold"), 0);
  EXPECT_EQ(Sounds("mine"), 0u);
}

struct CrowdCase {
  std::string name;
  bool obstacle;
  int gold;           // saved once it is gone
  float playerPower;  // from 10
};

class CrowdTable : public RockTest, public ::testing::WithParamInterface<CrowdCase> {};

// All four ants arrive in one physics step, while the spent rock still exists until the end of the
// frame. Two contacts use up its power and the other two must do nothing, hence two pulses and one
// effect. An obstacle costs 2 + 1, taking 10 to 7; an ordinary rock leaves the player's power at
// 10.
TEST_P(CrowdTable, MoreAntsInOneStepThanItsPowerEndItOnce) {
  MakeRock(kAt, 2, 5, GetParam().obstacle);
  std::vector<Ant*> ants = Waiting(4);
  player->UpdatePower(10);
  for (Ant* ant : ants) Place(ant, kAt);
  Frame();
  // Extra frames give a late second payment or effect the chance to show before the counts are
  // read.
  Frames(3);
  EXPECT_EQ(PlayerDataHandler::Gold(), GetParam().gold);
  EXPECT_EQ(SpritesInHud("Gold"), GetParam().obstacle ? 0 : 1);
  EXPECT_EQ(*mineEffects, 1);
  EXPECT_EQ(Sounds("mine"), GetParam().obstacle ? 0u : 1u);
  EXPECT_EQ(Pulses(), 2u);
  EXPECT_FLOAT_EQ(player->Power(), GetParam().playerPower);
}

INSTANTIATE_TEST_SUITE_P(Rock, CrowdTable,
                         ::testing::Values(CrowdCase{"Ordinary", false, 5, 10.0f},
                                           CrowdCase{"Obstacle", true, 0, 7.0f}),
                         colony_test::CaseName{});

}  // namespace
