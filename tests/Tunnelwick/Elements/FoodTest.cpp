#include <gtest/gtest.h>

#include <limits>

#include "tests/Tunnelwick/Elements/ElementsFixture.h"

using namespace elements_test;
using engine::Vector2;

namespace {

class FoodTest : public ElementsFixture {
 protected:
  // The frame in which the ants' boxes are first seen inside the area, then the whole flight.
  void EatAndLand() {
    Frame();
    Frames(static_cast<int>(kFlight * 60) + 2);
  }
};

struct MealCase {
  std::string name;
  float mealMultiplier;
  int meal;
};

class MealTable : public FoodTest, public ::testing::WithParamInterface<MealCase> {};

TEST_P(MealTable, TheUpgradeAddsToTheValueRoundedUp) {
  game->SetMealMultiplier(GetParam().mealMultiplier);
  MakeFood({0, -5}, 2);
  AntsAt(player, 1, {0, -5});
  EatAndLand();
  // A meal that covers a new ant has hatched one, for kMealsPerAnt meals.
  int hatched = GetParam().meal >= kMealsPerAnt ? kMealsPerAnt : 0;
  EXPECT_EQ(player->collectedFood, GetParam().meal - hatched);
}

INSTANTIATE_TEST_SUITE_P(Food, MealTable,
                         ::testing::Values(MealCase{"NoUpgrade", 0.0f, 2}, MealCase{"Half", 0.5f, 3},
                                           MealCase{"One", 1.0f, 3},
                                           // The upgrade of a level far past its table.
                                           MealCase{"BeyondTheIntRange", 3e9f, std::numeric_limits<int>::max()}),
                         colony_test::CaseName{});

TEST_F(FoodTest, MealsBeyondTheIntRangeAddUpToTheMostTheColonyCanHold) {
  game->SetMealMultiplier(2.2e9f);
  MakeFood({-2, -5}, 1000000);
  MakeFood({2, -5}, 1000000);
  AntsAt(player, 1, {-2, -5});
  AntsAt(player, 1, {2, -5});
  EatAndLand();
  // Held at the most an int holds, less the ant hatched on arrival.
  EXPECT_EQ(player->collectedFood, std::numeric_limits<int>::max() - kMealsPerAnt);
}

TEST_F(FoodTest, TheFirstPlayerAntEatsItOnceAndTheMealArrivesWithItsSprite) {
  Food* food = MakeFood({0, -5}, 2);
  engine::Ref<engine::GameObject> object(food->gameObject());
  // Both boxes appear inside the area in the same physics step.
  AntsAt(player, 2, {0, -5});
  Frame();
  // Gone at the end of the frame that ate it.
  EXPECT_FALSE(object);
  EXPECT_EQ(SpritesInHud("Meal"), 1);
  EXPECT_EQ(*eatEffects, 1);
  EXPECT_EQ(Sounds("eat"), 1u);
  const auto& eat = services.audio->requests().back();
  EXPECT_EQ(eat.options.id, 6);
  EXPECT_EQ(eat.options.track, engine::SoundTrack::Effects);
  EXPECT_EQ(eat.options.volume, 0.15f);
  ASSERT_EQ(Pulses(), 1u);
  EXPECT_EQ(services.haptic->pulses()[0].amplitude, ConfigManager::kCollectHaptic.amplitude);
  // Credited on arrival, not at the bite.
  EXPECT_EQ(player->collectedFood, 0);
  Frames(static_cast<int>(kFlight * 60) + 1);
  EXPECT_EQ(player->collectedFood, 2);
  EXPECT_EQ(Sounds("eat"), 1u);
  EXPECT_EQ(Pulses(), 1u);
}

TEST_F(FoodTest, TheSpriteStartsAtTheFoodAndFliesAtTheMealScale) {
  MakeFood({1, -5});
  AntsAt(player, 1, {1, -5});
  Frame();
  ASSERT_EQ(SpritesInHud("Meal"), 1);
  engine::Transform* sprite = hud->GetChild(hud->childCount() - 1);
  // At most one frame of an in-back start away from where it was eaten.
  EXPECT_NEAR(sprite->position().x, 1.0f, 0.05f);
  EXPECT_NEAR(sprite->position().y, -5.0f, 0.05f);
  EXPECT_EQ(sprite->localScale(), engine::Vector3::one() * kMealScale);
}

TEST_F(FoodTest, TwoFoodsInOneFrameMakeTwoSpritesAndTwoCredits) {
  MakeFood({-2, -5}, 2);
  MakeFood({2, -5}, 3);
  AntsAt(player, 1, {-2, -5});
  AntsAt(player, 1, {2, -5});
  Frame();
  EXPECT_EQ(SpritesInHud("Meal"), 2);
  Frames(static_cast<int>(kFlight * 60) + 1);
  EXPECT_EQ(player->collectedFood, 5);
}

TEST_F(FoodTest, AMealLandingAfterThePlayerColonyIsGoneCreditsNothing) {
  MakeFood({0, -5});
  AntsAt(player, 1, {0, -5});
  Frame();
  ASSERT_EQ(SpritesInHud("Meal"), 1);
  engine::Destroy(player->gameObject());
  Frame();
  EXPECT_EQ(game->PlayerColony(), nullptr);
  // Arrives, finds no colony, and goes as usual.
  Frames(static_cast<int>(kFlight * 60) + 8);
  EXPECT_EQ(SpritesInHud("Meal"), 0);
}

TEST_F(FoodTest, TheMealGoesToThePlayerColonyOfTheMomentOfArrival) {
  MakeFood({0, -5});
  AntsAt(player, 1, {0, -5});
  Frame();
  auto* next = MakeColony<PlayerColony>({.name = "Next"});
  next->SetEnabled(false);
  game->SetPlayerColony(next);
  Frames(static_cast<int>(kFlight * 60) + 1);
  EXPECT_EQ(player->collectedFood, 0);
  EXPECT_EQ(next->collectedFood, 2);
}

}  // namespace
