/*
 * Loads the scene's stage progress bar and checks its fill and its wave markers against the saved
 * wave. A test saves a wave with AtWave, calls Initialize with the number of waves, then drives
 * UpdateProgress or CheckCheckpoints. The wave must be saved first, because the bar takes it from
 * the saved progression and not from an argument. The fill runs down from 1 to 0 as the stage
 * advances, and the helpers reduce the markers to heights and short words for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "support/ExpectErrors.h"
#include "tests/Tunnelwick/UI/ScreensFixture.h"

using Tunnelwick::Data::PlayerDataHandler;

namespace screens_test {
namespace {

class StageProgressBarTest : public ScreensFixture {
 protected:
  void AtWave(int wave) { PlayerDataHandler::SetProgression({2, wave}); }
  float Fill() const { return progress->progressBar->value(); }
  const std::vector<engine::Ref<StageProgressCheckpoint>>& Markers() const { return progress->Checkpoints(); }

  // Equal y anchors pin a marker to one height on the bar, and x anchors of 0 and 1 stretch it
  // over the full width, so one number per marker is enough. The checks are EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  static std::vector<float> Heights(const std::vector<engine::Ref<StageProgressCheckpoint>>& markers) {
    std::vector<float> out;
    for (const auto& m : markers) {
      engine::RectTransform* rect = m->UIRect();
      EXPECT_EQ(rect->anchorMin().y, rect->anchorMax().y);
      EXPECT_EQ(rect->anchorMin().x, 0.0f);
      EXPECT_EQ(rect->anchorMax().x, 1.0f);
      out.push_back(rect->anchorMin().y);
    }
    return out;
  }
  // "done" (passed picture and tick), "open" (default picture, no tick), "boss" (no tick), else "?".
  static std::string Look(const StageProgressCheckpoint* m) {
    const bool tick = m->completeMark->activeSelf();
    if (m->image->sprite() == m->activeSprite && tick) return "done";
    if (m->image->sprite() == m->defaultSprite && !tick) return "open";
    if (m->image->sprite() == m->bossSprite && !tick) return "boss";
    return "?";
  }
  std::vector<std::string> Looks() const {
    std::vector<std::string> out;
    for (const auto& m : Markers()) out.push_back(Look(m.Get()));
    return out;
  }
};

TEST_F(StageProgressBarTest, FiveWavesAtTheThirdMarkTwoPassedAndFillTheRest) {
  AtWave(3);
  progress->Initialize(5);
  ASSERT_EQ(Markers().size(), 5u);
  const std::vector<float> heights = Heights(Markers());
  // Marker i stands at 1 - (i + 1) / 5, the end of its wave: 0.8 for the first and 0 for the boss.
  const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(heights[i], expected[i], 1e-6f) << "marker " << i;
  EXPECT_EQ(Looks(), (std::vector<std::string>{"done", "done", "open", "open", "boss"}));
  for (const auto& m : Markers()) EXPECT_EQ(m->transform()->parent(), progress->progressBar->transform());
  // Two of five waves are passed, so 1 - 2/5 = 0.6 is left.
  EXPECT_FLOAT_EQ(Fill(), 0.6f);

  // Progress within the wave counts as a fifth of the bar: (2 + 0.5) / 5 = 0.5, and the fill is 1
  // - 0.5.
  progress->UpdateProgress(0.5f);  // q = 0.5
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  progress->UpdateProgress(0.3f);  // q = 0.46: never back
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  EXPECT_FLOAT_EQ(progress->LastProgress(), 0.5f);
}

TEST_F(StageProgressBarTest, ProgressIsClampedToTheWave) {
  struct Case {
    const char* name;
    float progress;
    float fill;
  };
  const Case cases[] = {
      {"below the start line", -2.0f, 1.0f},  // q = 0 is not above the initial 0
      {"past the end line", 7.0f, 0.8f},      // q = 1/5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneManager::LoadScene(sceneIndex);  // _lastProgress is 0 at every load
    AtWave(1);
    progress->Initialize(5);
    // The start must be a full bar, or the "below the start line" case would prove nothing.
    ASSERT_FLOAT_EQ(Fill(), 1.0f);
    progress->UpdateProgress(c.progress);
    EXPECT_FLOAT_EQ(Fill(), c.fill);
  }
}

TEST_F(StageProgressBarTest, AOneWaveStageHasOnlyTheBossMarkerAndFillsOverThatWave) {
  AtWave(1);
  progress->Initialize(1);
  EXPECT_EQ(Looks(), (std::vector<std::string>{"boss"}));
  EXPECT_EQ(Heights(Markers()), (std::vector<float>{0.0f}));
  EXPECT_FLOAT_EQ(Fill(), 1.0f);
  progress->UpdateProgress(0.25f);
  EXPECT_FLOAT_EQ(Fill(), 0.75f);
  progress->UpdateProgress(1.0f);
  EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

// Marks follow the saved wave on each call: at wave w the first w - 1 markers are done. Going back
// to wave 1 therefore clears them again, and the boss keeps its look even while its own wave is
// running.
TEST_F(StageProgressBarTest, CheckCheckpointsMarksPassedWavesAndLeavesTheBoss) {
  AtWave(1);
  progress->Initialize(5);
  EXPECT_EQ(Looks(), (std::vector<std::string>{"open", "open", "open", "open", "boss"}));

  AtWave(2);  // the end line of wave 1 passed
  progress->CheckCheckpoints();
  EXPECT_EQ(Looks(), (std::vector<std::string>{"done", "open", "open", "open", "boss"}));
  AtWave(5);
  progress->CheckCheckpoints();
  EXPECT_EQ(Looks(), (std::vector<std::string>{"done", "done", "done", "done", "boss"}));
  AtWave(1);  // a new stage's first wave
  progress->CheckCheckpoints();
  EXPECT_EQ(Looks(), (std::vector<std::string>{"open", "open", "open", "open", "boss"}));
}

TEST_F(StageProgressBarTest, TheBossMarkerTakesItsPicturesNativeSize) {
  AtWave(1);
  progress->Initialize(2);
  const StageProgressCheckpoint* boss = Markers().back().Get();
  auto* rect = dynamic_cast<engine::RectTransform*>(boss->image->transform());
  const StageProgressCheckpoint* wave = Markers().front().Get();
  auto* waveRect = dynamic_cast<engine::RectTransform*>(wave->image->transform());
  EXPECT_NE(rect->sizeDelta(), waveRect->sizeDelta());
  // Only the ratio of the sides is compared, so the check holds at whatever scale the size is
  // given.
  EXPECT_FLOAT_EQ(rect->sizeDelta().x / rect->sizeDelta().y, 90.0f / 70.0f);
}

// A stage without waves has no marker to stand for and no share of the bar per wave.
TEST_F(StageProgressBarTest, AStageOfNoWavesIsRefusedAndLeavesTheBarAsItWas) {
  for (int count : {0, -1}) {
    SCOPED_TRACE(count);
    AtWave(1);
    const float before = Fill();
    {
      // The inner block limits the expected error to Initialize; the calls after it run outside
      // that expectation.
      testing_support::ExpectErrors refused("StageProgressBar: a stage of " + std::to_string(count) + " waves");
      progress->Initialize(count);
    }
    EXPECT_TRUE(Markers().empty());
    EXPECT_EQ(progress->progressBar->transform()->childCount(), 0);
    EXPECT_EQ(Fill(), before);
    // With no markers and no share per wave, both calls must leave fill and last progress
    // untouched.
    progress->UpdateProgress(0.5f);
    progress->CheckCheckpoints();
    EXPECT_EQ(Fill(), before);
    EXPECT_EQ(progress->LastProgress(), 0.0f);
  }
}

TEST_F(StageProgressBarTest, ASecondInitializeForgetsTheEarlierMarkersButLeavesThemInTheScene) {
  AtWave(1);
  progress->Initialize(3);
  progress->Initialize(2);
  EXPECT_EQ(Markers().size(), 2u);
  // 3 + 2 = 5 children remain under the bar, while the list holds the newest two.
  EXPECT_EQ(progress->progressBar->transform()->childCount(), 5);
}

}  // namespace
}  // namespace screens_test
