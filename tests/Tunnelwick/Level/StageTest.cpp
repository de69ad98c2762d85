/*
 * Checks how Stage picks wave templates and how many random numbers it takes to do so. The tests
 * seed the shared generator, ask GetShuffledWaves for some slots, then compare the next number
 * with the one reached after a known count of draws. They also hold that two templates alternate,
 * that zero slots leave the generator untouched, and that an empty stage throws once a slot is
 * wanted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/Level/Stage.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "engine/core/Random.h"
#include "support/EngineFixture.h"

using engine::Prefab;
using engine::Random;
using Tunnelwick::Level::Stage;

namespace {

constexpr std::uint32_t kSeed = 2024;

Prefab WavePrefab(const std::string& name) {
  return Prefab(name, [name] {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<Tunnelwick::Level::Wave>();
    return go;
  });
}

// A draw over a power-of-two span takes exactly one number from the generator, as does each pick
// from a list of one or two: what comes next tells how many numbers were taken since the seed.
std::uint32_t Probe() { return static_cast<std::uint32_t>(Random::Range(0, 1 << 30)); }
// Reseeds the shared generator, so a test must take its own Probe before calling this.
std::uint32_t ProbeAfterDraws(int draws) {
  Random::InitState(kSeed);
  for (int i = 0; i < draws; ++i) Random::Range(0, 1);
  return Probe();
}

class StageTest : public testing_support::EngineFixture {};

TEST_F(StageTest, OneTemplateFillsEverySlotAfterAHundredDrawsForEachSlotButTheFirst) {
  Stage stage;
  stage.Waves = {WavePrefab("A")};
  Random::InitState(kSeed);
  std::vector<Prefab> waves = stage.GetShuffledWaves(5);
  std::uint32_t after = Probe();
  ASSERT_EQ(waves.size(), 5u);
  for (const Prefab& wave : waves) EXPECT_TRUE(wave == stage.Waves[0]);
  // The first slot takes 1 draw; each of the other 4 takes 100, as the only template keeps
  // repeating its neighbour: 1 + 400 = 401. The inequalities rule out 99 tries and a second draw
  // for the first slot.
  EXPECT_EQ(after, ProbeAfterDraws(1 + 4 * 100));
  EXPECT_NE(after, ProbeAfterDraws(1 + 4 * 99));
  EXPECT_NE(after, ProbeAfterDraws(2 + 4 * 100));
}

TEST_F(StageTest, TwoTemplatesAlternateFromEitherStart) {
  Stage stage;
  stage.Waves = {WavePrefab("A"), WavePrefab("B")};
  std::set<std::string> firsts;
  // With two templates the first pick settles every later slot, so several seeds are needed to see
  // both starts.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random::InitState(seed);
    std::vector<Prefab> waves = stage.GetShuffledWaves(5);
    ASSERT_EQ(waves.size(), 5u);
    for (std::size_t i = 1; i < waves.size(); ++i) EXPECT_FALSE(waves[i] == waves[i - 1]) << "slot " << i;
    firsts.insert(waves[0].name());
  }
  EXPECT_EQ(firsts, (std::set<std::string>{"A", "B"}));
}

TEST_F(StageTest, NoSlotsDrawNothingEvenFromAnEmptyStage) {
  Stage stage;
  Random::InitState(kSeed);
  EXPECT_TRUE(stage.GetShuffledWaves(0).empty());
  stage.Waves = {WavePrefab("A"), WavePrefab("B")};
  EXPECT_TRUE(stage.GetShuffledWaves(0).empty());
  std::uint32_t after = Probe();
  EXPECT_EQ(after, ProbeAfterDraws(0));
}

TEST_F(StageTest, AStageWithoutTemplatesCannotFillASlot) {
  Stage stage;
  EXPECT_THROW(stage.GetShuffledWaves(1), std::out_of_range);
}

}  // namespace
