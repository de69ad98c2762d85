/*
 * Checks a wave's forecast result and how its difficulty strengthens its enemies. The helpers
 * parent foods and enemies to the wave and also add them to its lists by hand, as nothing else
 * fills those lists here. Enemies get their strength either directly or from ants that appear some
 * frames later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/Elements/Food.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "tests/Tunnelwick/ColonySystem/ColonyFixture.h"

using colony_test::AntTuning;
using colony_test::ColonyFixture;
using Tunnelwick::ColonySystem::EnemyColony;
using Tunnelwick::Elements::Food;
using Tunnelwick::Level::Wave;

namespace {

// Without steering, animation or walk effects, the ants' numbers are all that matters here.
const AntTuning kStill{.seekForce = 0.0f, .avoidForce = 0.0f, .animated = false, .walkEffect = false};

class WaveTest : public ColonyFixture {
 protected:
  Wave* MakeWave() { return engine::GameObject::Create("Wave")->AddComponent<Wave>(); }
  static void AddFood(Wave* wave, int value) {
    auto* food = engine::GameObject::Create("Food", wave->transform())->AddComponent<Food>();
    food->value = value;
    wave->foods.push_back(food);
  }
  // An enemy whose start routine adds `ants`; a strength set at once when `ants` is 0.
  EnemyColony* AddEnemy(Wave* wave, int ants, float strength = 0.0f) {
    auto* enemy = MakeColony<EnemyColony>({.name = "enemy", .position = {0, -3, 0}, .initialAntCount = ants}, kStill);
    enemy->transform()->SetParent(wave->transform());
    // With a strength of 0 the power is left for the start routine to build from the ants.
    if (strength > 0.0f) enemy->UpdatePower(strength);
    wave->enemies.push_back(enemy);
    return enemy;
  }
};

struct ResultCase {
  std::string name;
  std::vector<int> foods;
  std::vector<float> enemies;  // strengths
  float difficulty;
  int result;
};

class WaveResultTest : public WaveTest, public testing::WithParamInterface<ResultCase> {};

// For foods 3 and 4 against strength 5 at 1.5, 7.5 rounds down to 7 and 7 - 7 = 0.
TEST_P(WaveResultTest, FoodValuesLessEachEnemysScaledStrengthRoundedDown) {
  const ResultCase& c = GetParam();
  Wave* wave = MakeWave();
  for (int value : c.foods) AddFood(wave, value);
  for (float strength : c.enemies) AddEnemy(wave, 0, strength);
  EXPECT_EQ(wave->GetPossibleWaveResult(c.difficulty), c.result);
}

// Two enemies at 1.3 give 6.5 and 3.9, so 6 and 3 are taken off and 1 becomes -8. Rounding their
// sum of 10.4 would give -9.
INSTANTIATE_TEST_SUITE_P(Cases, WaveResultTest,
                         testing::Values(ResultCase{"FoodsOf3And4AgainstStrength5At1_5", {3, 4}, {5.0f}, 1.5f, 0},
                                         ResultCase{"AnEmptyWave", {}, {}, 2.0f, 0},
                                         ResultCase{"OnlyFood", {2, 2, 5}, {}, 3.0f, 9},
                                         ResultCase{"TwoEnemiesEachRoundedDown", {1}, {5.0f, 3.0f}, 1.3f, 1 - 6 - 3},
                                         ResultCase{"AFractionalStrength", {}, {2.5f}, 1.0f, -2}),
                         colony_test::CaseName{});

TEST_F(WaveTest, SetDifficultyGrowsEachEnemyOnceItsFirstAntsExist) {
  Wave* wave = MakeWave();
  EnemyColony* five = AddEnemy(wave, 5);
  EnemyColony* two = AddEnemy(wave, 2);
  wave->SetDifficulty(2.0f);
  EXPECT_EQ(five->Power(), 0.0f);  // returns at once; the first ants come in the third frame
  Frames(4);
  // Five ants times 2 make 10, and two make 4, although the difficulty was set before there were
  // any ants.
  EXPECT_EQ(five->Power(), 10.0f);
  EXPECT_EQ(two->Power(), 4.0f);
}

TEST_F(WaveTest, SetDifficultyOnAWaveWithoutEnemiesDoesNothing) {
  Wave* wave = MakeWave();
  AddFood(wave, 3);
  wave->SetDifficulty(1.5f);
  Frames(3);
  EXPECT_EQ(wave->GetPossibleWaveResult(1.5f), 3);
}

}  // namespace
