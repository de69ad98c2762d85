// The game played headless through its own screens: the start button pressed through the UI
// event system, a finger on the stick steering the colony toward what lies ahead, and the saved
// keys read after each run. The first run, on a fresh save, plays the tutorial stage through its
// checkpoints; the next one charges into obstacles and enemies and is then left through the
// settings pop-up, a loss; the continue button reloads the scene into the next run each time.
// Stage 1 at the difficulty the tutorial leaves grows the colony faster than any steering found
// loses it, so the loss by a wipe is played from a returning player's save further on.
#include <gtest/gtest.h>

#include <cmath>

#include "GameSceneFixture.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/EndGameController.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"

using namespace engine;
using Tunnelwick::ColonySystem::PlayerColony;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::UIManager;

namespace {

using Policy = Tunnelwick::App::HeadlessGame::Policy;

class PlaytestTest : public testing_support::GameSceneFixture {
 protected:
  PlaytestTest() {
    Random::InitState(20261227);
    // The shop's tutorial, which would lock the start button after the first run, is played in
    // TutorialPlaytestTest.
    PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
  }

  static GameManager* Game() { return GameManager::Instance(); }
  static UIManager* Ui() { return UIManager::Instance(); }

  // Steers for `frames` frames (or until the run ends) with a finger held on the stick.
  void Play(Policy policy, int frames) { Steer(policy, frames); }

  void PressStart() { Tap(Ui()->startButton->transform()); }
  void PressContinue() { Tap(Ui()->endGameController->continueButton->transform()); }
  std::string EndTitle() { return Ui()->endGameController->victoryText->text(); }
};

TEST_F(PlaytestTest, ARunReachesACheckpointAndALaterOneIsLost) {
  LoadGame();
  ASSERT_EQ(Game()->GameState(), GameManager::State::NotStarted);
  PressStart();
  ASSERT_EQ(Game()->GameState(), GameManager::State::Playing);
  ASSERT_NE(Game()->PlayerColony(), nullptr);

  // The first run: the tutorial, collecting on the way, until the first checkpoint is passed.
  int frames = 0;
  while (PlayerDataHandler::Progression().y == 1 && frames < 60 * 60) {
    Play(Policy::Collect, 60);
    frames += 60;
  }
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 2}));
  EXPECT_EQ(PlayerDataHandler::ProgressionWave(), 1);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.1f, 1e-5f);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 0);
  EXPECT_EQ(PlayerDataHandler::Gold(), Game()->collectedGold);

  // On to the end of the stage, then continue.
  for (frames = 0; Game()->GameState() != GameManager::State::End && frames < 60 * 240; frames += 60)
    Play(Policy::Collect, 60);
  ASSERT_EQ(Game()->GameState(), GameManager::State::End);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  bool won = EndTitle() == "Victory!";
  int gold = PlayerDataHandler::Gold();
  if (won) {
    EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 1}));
    EXPECT_TRUE(PlayerDataHandler::IsFirstPlayTutorialDone());
    EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.5f, 1e-5f);
  }
  PressContinue();
  Frame();
  ASSERT_EQ(Game()->GameState(), GameManager::State::NotStarted);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ASSERT_TRUE(won) << "the tutorial was lost: " << EndTitle();

  // The next run: stage 1 proper, charging into what hurts for ten seconds, then left through the
  // settings pop-up's way back to the menu, which loses it whatever the charge left.
  PressStart();
  ASSERT_EQ(Game()->GameState(), GameManager::State::Playing);
  for (frames = 0; Game()->GameState() != GameManager::State::End && frames < 60 * 10; frames += 60)
    Play(Policy::Charge, 60);
  if (Game()->GameState() != GameManager::State::End) {
    Tap(Ui()->settingsButton->transform());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the pop-up pauses the run";
    Tap(Ui()->settingsController->returnToMenuButton->transform());
  }
  ASSERT_EQ(Game()->GameState(), GameManager::State::End);
  EXPECT_EQ(EndTitle(), "Defeat!");
  Vector2Int lostAt = PlayerDataHandler::Progression();
  EXPECT_EQ(lostAt.x, 1);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 1);
  EXPECT_EQ(PlayerDataHandler::Gold(), gold + Game()->collectedGold);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.5f + 0.1f * static_cast<float>(lostAt.y - 1) - 0.1f, 1e-5f);
  PressContinue();
  Frame();
  EXPECT_EQ(Game()->GameState(), GameManager::State::NotStarted);
  EXPECT_EQ(PlayerDataHandler::Progression(), lostAt);
  EXPECT_EQ(Game()->CurrentCheckpoint() != nullptr, lostAt.y != 1) << "the resume marker";
}

}  // namespace

namespace {

// A returning player who lost at stage 2's third wave, the narrow pass, replays the same wave and
// charges the obstacle rocks on its flanks, which cost more than the five start ants.
TEST_F(PlaytestTest, ARunWhoseColonyIsWipedIsLostAndResumesAtItsWave) {
  constexpr int kNarrowPass = 5;  // its place among the stage's wave templates
  PlayerDataHandler::CompleteFirstPlayTutorial();
  PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
  PlayerDataHandler::SetProgression({2, 3});
  PlayerDataHandler::SetProgressionWave(kNarrowPass);
  PlayerDataHandler::SetDifficulty(2.4f);
  PlayerDataHandler::SetLoseCounter(1);
  PlayerDataHandler::SetGold(30);
  LoadGame();
  ASSERT_NE(Game()->CurrentCheckpoint(), nullptr) << "the marker of the wave to resume at";

  PressStart();
  ASSERT_EQ(Game()->GameState(), GameManager::State::Playing);
  ASSERT_EQ(Game()->CurrentWave()->gameObject()->name(), "Wave Narrow Pass");
  for (int frames = 0; Game()->GameState() != GameManager::State::End && frames < 60 * 60; frames += 60)
    Play(Policy::Charge, 60);
  ASSERT_EQ(Game()->GameState(), GameManager::State::End) << "the colony outlived a minute of charging";
  EXPECT_EQ(Game()->PlayerColony(), nullptr) << "a wiped colony is destroyed; one left through the menu stays";
  EXPECT_EQ(EndTitle(), "Defeat!");
  EXPECT_EQ(Time::timeScale(), 0.0f);

  // The loss is saved: the same wave and template again, one more loss, the difficulty eased.
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{2, 3}));
  EXPECT_EQ(PlayerDataHandler::ProgressionWave(), kNarrowPass);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 2);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 2.3f, 1e-5f);
  EXPECT_EQ(PlayerDataHandler::Gold(), 30 + Game()->collectedGold);

  PressContinue();
  Frame();
  ASSERT_EQ(Game()->GameState(), GameManager::State::NotStarted);
  EXPECT_NE(Game()->CurrentCheckpoint(), nullptr) << "the resume marker";
  PressStart();
  EXPECT_EQ(Game()->CurrentWave()->gameObject()->name(), "Wave Narrow Pass");
}

}  // namespace
