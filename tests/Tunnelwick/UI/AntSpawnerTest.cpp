#include <gtest/gtest.h>

#include <string>

#include "tests/Tunnelwick/UI/ScreensFixture.h"

namespace screens_test {
namespace {

constexpr int kFramesPerSecond = 60;

class AntSpawnerTest : public ScreensFixture {
 protected:
  // The rate comes first because the routine reads it at the start of a countdown. The fixture
  // builds the panel switched off, so it is activated before the coroutine starts.
  void StartFeed(float rate) {
    game->SetMealProductionRate(rate);
    spawner->gameObject()->SetActive(true);
    spawner->StartCoroutine(spawner->AutoFeedRoutine());
  }
  // Frames until the colony's meals grow, up to `limit`; -1 when none came.
  int FramesUntilMeal(int limit) {
    // Frames count from 1 and the search stops right after the meal's frame, so a following call
    // measures from there.
    const int before = colony->collectedFood;
    for (int frame = 1; frame <= limit; ++frame) {
      Frame();
      if (colony->collectedFood != before) return frame;
    }
    return -1;
  }
  float Countdown() const { return spawner->antCountProgressBar->targetValue(); }
};

struct IntervalCase {
  std::string name;
  float rate;
  int seconds;
};

class AutoFeedIntervalTest : public AntSpawnerTest, public testing::WithParamInterface<IntervalCase> {};

TEST_P(AutoFeedIntervalTest, AMovingColonyGetsOneMealPerInterval) {
  colony->SetMoving(true);
  StartFeed(GetParam().rate);
  const int frames = GetParam().seconds * kFramesPerSecond;
  // Frame by frame the float countdown may land just above 0 and take one frame more.
  const int first = FramesUntilMeal(frames + 2);
  EXPECT_GE(first, frames);
  EXPECT_LE(first, frames + 1);
  EXPECT_EQ(colony->collectedFood, 1);
  // The next countdown starts after the meal's own frame.
  const int second = FramesUntilMeal(frames + 3);
  // At rate 3 the first meal takes 600 or 601 frames and the second 601 or 602.
  EXPECT_GE(second, frames + 1);
  EXPECT_LE(second, frames + 2);
  EXPECT_EQ(colony->collectedFood, 2);
}

// The expected seconds equal 60 / (3 + rate): rate 0 gives 20 and rate 3 gives 10.
INSTANTIATE_TEST_SUITE_P(Rates, AutoFeedIntervalTest,
                         testing::Values(IntervalCase{"Rate0", 0.0f, 20}, IntervalCase{"Rate1", 1.0f, 15},
                                         IntervalCase{"Rate2", 2.0f, 12}, IntervalCase{"Rate3", 3.0f, 10}),
                         colony_test::CaseName{});

TEST_F(AntSpawnerTest, AStandingColonyFreezesTheCountdownUntilItMovesAgain) {
  StartFeed(0.0f);  // 1200 frames of movement
  EXPECT_EQ(Countdown(), 1.0f);
  Frames(100);
  EXPECT_EQ(Countdown(), 1.0f);  // standing from the start

  colony->SetMoving(true);
  Frames(600);
  colony->SetMoving(false);
  Frame();  // the movement tested before the stop still counts this frame
  const float halfway = Countdown();
  // 600 of 1200 frames leave half the bar, with two frames of tolerance.
  EXPECT_NEAR(halfway, 0.5f, 2.0f / 1200.0f);
  Frames(1000);
  EXPECT_EQ(Countdown(), halfway);
  // About 1700 frames have passed since the start, more than the whole interval, so a countdown
  // that ignored standing would have paid out.
  EXPECT_EQ(colony->collectedFood, 0);

  colony->SetMoving(true);
  const int rest = FramesUntilMeal(700);
  EXPECT_GE(rest, 598);
  EXPECT_LE(rest, 602);
}

// Movement is looked at before the wait and the frame waited for pays with its own time: the
// frame in which the colony starts moving costs nothing, the frame after it stops still counts.
TEST_F(AntSpawnerTest, TheMovementSeenBeforeAFrameDecidesWhetherThatFramesTimeCounts) {
  StartFeed(0.0f);  // 20 s of movement
  struct Step {
    const char* what;
    bool moving;
    float timeScale;
    float counted;  // share of 1/60 s taken off the countdown in this frame
  };
  const Step steps[] = {
      {"standing", false, 1.0f, 0.0f},
      {"starts moving", true, 1.0f, 0.0f},  // seen standing before the frame
      {"moving at half speed", true, 0.5f, 0.5f},
      {"stops", false, 1.0f, 1.0f},  // seen moving before the frame
      {"standing again", false, 1.0f, 0.0f},
  };
  float left = 20.0f;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    colony->SetMoving(step.moving);
    engine::Time::SetTimeScale(step.timeScale);
    Frame();
    left -= step.counted / kFramesPerSecond;
    EXPECT_NEAR(Countdown() * 20.0f, left, 1e-5f);
  }
}

TEST_F(AntSpawnerTest, WhilePausedTheCountdownStandsEvenForAMovingBody) {
  colony->SetMoving(true);
  StartFeed(3.0f);  // 600 frames
  Frames(300);
  const float halfway = Countdown();
  engine::Time::SetTimeScale(0.0f);
  Frames(1000);
  EXPECT_EQ(Countdown(), halfway);
  EXPECT_EQ(colony->collectedFood, 0);
  engine::Time::SetTimeScale(1.0f);
  const int rest = FramesUntilMeal(400);
  // Half of the 600 frames were used before the pause, so about 300 remain.
  EXPECT_GE(rest, 299);
  EXPECT_LE(rest, 302);
}

TEST_F(AntSpawnerTest, EachExpiryAddsOneMealAndTheBarIsFullAgainTheFrameAfter) {
  colony->SetMoving(true);
  StartFeed(3.0f);
  for (int meal = 1; meal <= 3; ++meal) {
    SCOPED_TRACE("meal " + std::to_string(meal));
    ASSERT_NE(FramesUntilMeal(700), -1);
    EXPECT_EQ(colony->collectedFood, meal);
    EXPECT_LT(Countdown(), 0.01f);
    Frame();
    EXPECT_EQ(colony->collectedFood, meal);
    // Reads the value shown, not the target: the bar must already be full, not on its way there.
    EXPECT_EQ(spawner->antCountProgressBar->value(), 1.0f);
  }
}

TEST_F(AntSpawnerTest, TheRateIsReadOncePerMeal) {
  colony->SetMoving(true);
  StartFeed(0.0f);
  Frames(300);
  game->SetMealProductionRate(3.0f);  // would make it 600 frames
  const int rest = FramesUntilMeal(1000);
  // 300 of 1200 frames are gone, leaving 900. Had the new rate applied at once, the meal would
  // have come after about 300.
  EXPECT_GE(rest, 899);
  EXPECT_LE(rest, 901);
  // The next meal takes the new rate.
  const int next = FramesUntilMeal(700);
  EXPECT_GE(next, 600);
  EXPECT_LE(next, 602);
}

TEST_F(AntSpawnerTest, AfterTheEndScreenNoFurtherMealComes) {
  colony->SetMoving(true);
  StartFeed(3.0f);
  Frames(300);
  ui->ShowEndGame(false);
  engine::Time::SetTimeScale(1.0f);  // even unpaused
  // These frames cover the 300 left of the countdown and a further full interval of 600, so -1
  // means that the feed has ended.
  EXPECT_EQ(FramesUntilMeal(1300), -1);
}

TEST_F(AntSpawnerTest, AMealGoesThroughTheProductionCheck) {
  colony->SetMoving(true);
  StartFeed(3.0f);
  ASSERT_NE(FramesUntilMeal(700), -1);
  Frame();
  EXPECT_EQ(spawner->antFoodText->text(), "1/" + std::to_string(kMealsPerAnt));
  EXPECT_EQ(colony->Ants().Count(), 0u);
}

}  // namespace
}  // namespace screens_test
