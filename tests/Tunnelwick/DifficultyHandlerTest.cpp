/*
 * Checks how level results move the stored difficulty: a finished level adds 0.1, or 0.3 when the
 * flag is true, and a lost one takes off 0.1 within two limits. The handler's static calls change
 * values kept by PlayerDataHandler, and the tests read the difficulty and the loss streak back
 * from there. The tests that set no difficulty count on starting at 1.0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/DifficultyHandler.h"
#include "tests/Tunnelwick/TunnelwickFixture.h"

using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::DifficultyHandler;

namespace {

constexpr float kTolerance = 1e-5f;

class DifficultyHandlerTest : public testing_support::TunnelwickFixture {};

TEST_F(DifficultyHandlerTest, EndLinesRaiseTheDifficultyWithoutBound) {
  DifficultyHandler::IncreaseDifficulty(false);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.1f, kTolerance);
  DifficultyHandler::IncreaseDifficulty(true);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.4f, kTolerance);
  PlayerDataHandler::SetDifficulty(50.0f);
  DifficultyHandler::IncreaseDifficulty(true);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 50.3f, kTolerance);
}

TEST_F(DifficultyHandlerTest, OnlyTheFirstThreeLossesInARowEaseIt) {
  PlayerDataHandler::SetDifficulty(1.4f);
  const float expected[] = {1.3f, 1.2f, 1.1f, 1.1f, 1.1f};
  for (int loss = 0; loss < 5; ++loss) {
    DifficultyHandler::CheckLoseAdjustment(false);
    EXPECT_NEAR(PlayerDataHandler::Difficulty(), expected[loss], kTolerance) << "loss " << loss + 1;
    EXPECT_EQ(PlayerDataHandler::LoseCounter(), loss + 1);
  }
}

TEST_F(DifficultyHandlerTest, AWinResetsTheStreakAndNothingElse) {
  PlayerDataHandler::SetDifficulty(2.0f);
  // Starting at 2.0 keeps the floor out of play: three losses give 1.7, so only the streak limit
  // can hold back the fourth.
  for (int i = 0; i < 4; ++i) DifficultyHandler::CheckLoseAdjustment(false);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.7f, kTolerance);
  DifficultyHandler::CheckLoseAdjustment(true);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 0);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.7f, kTolerance);
  DifficultyHandler::CheckLoseAdjustment(false);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.6f, kTolerance);
}

TEST_F(DifficultyHandlerTest, ALossAtTheStartingDifficultyOnlyLengthensTheStreak) {
  DifficultyHandler::CheckLoseAdjustment(false);
  // Compared exactly, since below the floor no arithmetic may touch the value.
  EXPECT_EQ(PlayerDataHandler::Difficulty(), 1.0f);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 1);
}

TEST_F(DifficultyHandlerTest, TheFloorIsTheSinglePrecisionValueOf1Point1) {
  PlayerDataHandler::SetDifficulty(1.1f);
  DifficultyHandler::CheckLoseAdjustment(false);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.0f, kTolerance);

  // Three losses from 1.4 in float arithmetic end a hair below 1.1f; a fourth in a new streak
  // leaves that value alone.
  PlayerDataHandler::SetDifficulty(std::nextafter(1.1f, 0.0f));
  // The win clears the streak left by the loss above, so the next loss counts as a first one and
  // only the floor can stop it.
  DifficultyHandler::CheckLoseAdjustment(true);
  DifficultyHandler::CheckLoseAdjustment(false);
  EXPECT_EQ(PlayerDataHandler::Difficulty(), std::nextafter(1.1f, 0.0f));
}

}  // namespace
