/*
 * Plays runs of the game manager and checks its state, the saved progress, the SDK calls and the
 * objects in the scene. Saved values are written first, Load sets the stage up from them, and
 * Start places the first wave. BringEndLine then puts the current wave's end line at the colony,
 * which saves progress and places the next wave, or ends the stage on the last one. A boss holds
 * that last line, so winning tests call AwaitBoss and StrikeBoss as well. Loading again in the
 * same test continues from what the previous run saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/Managers/DifficultyHandler.h"
#include "tests/Tunnelwick/Managers/RunFixture.h"

namespace run_test {
namespace {

using State = GameManager::State;
using engine::Vector2Int;

class GameManagerTest : public RunFixture {};

// ---- Before the run ------------------------------------------------------------------------

TEST_F(GameManagerTest, AFirstLaunchPreparesTheTutorialStageInListOrder) {
  Load();
  EXPECT_EQ(game->CurrentStage(), &TutorialManager::Instance()->TutorialStage());
  EXPECT_EQ(Names(game->CurrentWaves()), (std::vector<std::string>{"T1", "T2", "T3"}));
  EXPECT_EQ(ui->stageText->text(), "Stage 1");
  EXPECT_TRUE(topBackground->activeSelf());
  EXPECT_EQ(game->CurrentCheckpoint(), nullptr);  // no resume marker
  EXPECT_TRUE(stick->IsLocked());
  EXPECT_EQ(game->GameState(), State::NotStarted);
}

TEST_F(GameManagerTest, AfterTheTutorialTheSavedStageCyclesThroughTheStagesWithFiveShuffledWaves) {
  struct Case {
    int savedStage;
    int played;
  };
  // Saved stages count from 1 and wrap around the three stages: saved stage 4 gives (4 - 1) mod 3
  // = 0, and 8 gives 7 mod 3 = 1. The label still shows the saved number.
  for (Case c : {Case{1, 0}, Case{3, 2}, Case{4, 0}, Case{8, 1}}) {
    SCOPED_TRACE("saved stage " + std::to_string(c.savedStage));
    Save(c.savedStage, 1);
    Load();
    ASSERT_EQ(game->CurrentStage(), &game->stages[static_cast<std::size_t>(c.played)]);
    EXPECT_EQ(ui->stageText->text(), "Stage " + std::to_string(c.savedStage));
    ASSERT_EQ(game->CurrentWaves().size(), 5u);
    // The waves are shuffled, so the test asks that each one comes from the stage's templates and
    // not where it stands in the list.
    const auto& templates = game->CurrentStage()->Waves;
    for (const Prefab& wave : game->CurrentWaves())
      EXPECT_NE(std::find(templates.begin(), templates.end(), wave), templates.end()) << wave.name();
  }
}

TEST_F(GameManagerTest, UpgradeEffectsComeFromTheSavedLevels) {
  PlayerDataHandler::SetMealProductionLevel(2);
  PlayerDataHandler::SetGoldMultiplierLevel(1);
  PlayerDataHandler::SetMealMultiplierLevel(4);  // past the table: the last row plus two steps
  Load();
  EXPECT_EQ(game->MealProductionRate(), 4.0f);
  EXPECT_EQ(game->GoldMultiplier(), 0.5f);
  EXPECT_EQ(game->MealMultiplier(), 5.0f);
}

TEST_F(GameManagerTest, ALevelPastTheTablesLimitCountsAsNoEffect) {
  // A level equal to MaxLevel is already past the limit, so with a limit of 1 just level 0 has an
  // effect.
  mealProduction->MaxLevel = 1;
  PlayerDataHandler::SetMealProductionLevel(1);
  Load();
  EXPECT_EQ(game->MealProductionRate(), 0.0f);
}

TEST_F(GameManagerTest, UntilTheRunStartsThePlayerColonyIsTheTemplatesAndThenTheSpawnedOneUntilItIsGone) {
  Load();
  PlayerColony* templ = game->playerColonyRef.TemplateComponent<PlayerColony>();
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(game->PlayerColony(), templ);
  EXPECT_FALSE(templ->gameObject()->activeInHierarchy());

  Start();
  PlayerColony* spawned = game->PlayerColony();
  ASSERT_NE(spawned, nullptr);
  EXPECT_NE(spawned, templ);
  EXPECT_TRUE(spawned->gameObject()->activeInHierarchy());
  EXPECT_EQ(spawned->transform()->position(), kSpawn);

  engine::Destroy(spawned->gameObject());
  // The frames let the destruction take effect and the end-line check run without a colony.
  Frames(2);
  EXPECT_EQ(game->PlayerColony(), nullptr);
  EXPECT_EQ(game->GameState(), State::Playing);  // the end-line check finds no colony and waits
}

// ---- The start of a run --------------------------------------------------------------------

TEST_F(GameManagerTest, StartGameSpawnsTheColonyAndPlacesTheFirstWaveOnTheBandsBottomEdge) {
  Load();
  // Gold left over from before the run, which the start must reset to 0.
  game->collectedGold = 40;
  Start();
  EXPECT_EQ(game->GameState(), State::Playing);
  EXPECT_FALSE(stick->IsLocked());
  EXPECT_FALSE(ui->stageText->gameObject()->activeSelf());
  EXPECT_TRUE(ui->settingsController->inGameSettings);
  EXPECT_EQ(game->collectedGold, 0);
  EXPECT_EQ(Calls(), (engine::SdkCallLog{"publisher.LevelStarted(1)"}));

  Wave* wave = game->CurrentWave();
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->gameObject()->name(), "T1");
  // kStartY is an offset from the wave's origin, so an origin at kBottomY - kStartY puts the start
  // line on the band's bottom edge.
  EXPECT_FLOAT_EQ(WaveY(wave), kBottomY - kStartY);
  EXPECT_EQ(PlayerDataHandler::ProgressionWave(), 0);
  Checkpoint* checkpoint = game->CurrentCheckpoint();
  ASSERT_NE(checkpoint, nullptr);
  EXPECT_FLOAT_EQ(checkpoint->transform()->position().y, EndLine(wave) - 2.0f);
  EXPECT_TRUE(checkpoint->alertIcon->enabled());
  EXPECT_EQ(game->CurrentBoss(), nullptr);

  auto steps = SoundsWithID(kStepSoundID);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].options.volume, 0.1f);
  // The pitch may differ from one playing to the next, so the test checks its range instead of one
  // value.
  EXPECT_GE(steps[0].options.pitch, 0.9f);
  EXPECT_LE(steps[0].options.pitch, 1.1f);
}

TEST_F(GameManagerTest, EachPlacedWavesEnemiesAreStrengthenedByTheSavedDifficultyButNotTheBoss) {
  tutorialStage = Stage{};
  tutorialStage.Waves = {WaveTemplate("Strong", 2, 3), WaveTemplate("Last", 1, 3)};
  tutorialStage.Boss = BossTemplate();
  PlayerDataHandler::SetDifficulty(2.0f);
  Load();
  Start();
  // The enemies' ants come some frames after the wave is placed, and the strengthening waits for
  // them. Reading the power at once would find it unset.
  Frames(4);
  for (const auto& enemy : game->CurrentWave()->enemies) EXPECT_EQ(enemy->Power(), 6.0f);
  BringEndLine();  // +0.1
  Frames(4);
  EXPECT_EQ(game->CurrentWave()->enemies[0]->Power(), 6.0f);  // floor(3 x 2.1) = 6
  ASSERT_NE(game->CurrentBoss(), nullptr);
  // A boss strengthened like the others would stand at floor(1 x 2.1) = 2.
  EXPECT_EQ(game->CurrentBoss()->Power(), 1.0f);
}

// ---- End lines -----------------------------------------------------------------------------

TEST_F(GameManagerTest, TheEndLineIsPassedWhenTheCentreIsAtOrBelowIt) {
  Load();
  Start();
  // A negative offset leaves the colony's centre just above the line, so nothing is saved and the
  // wave stays. At exactly 0 the line counts as passed.
  BringEndLine(-0.01f);
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 1}));
  EXPECT_EQ(game->CurrentWave()->gameObject()->name(), "T1");
  BringEndLine(0.0f);
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 2}));
  EXPECT_EQ(game->CurrentWave()->gameObject()->name(), "T2");
}

TEST_F(GameManagerTest, APassedEndLineSavesRaisesTheDifficultyPlaysTheCheckpointAndPlacesTheNextWave) {
  Load();
  Start();
  Wave* first = game->CurrentWave();
  Checkpoint* firstCheckpoint = game->CurrentCheckpoint();
  BringEndLine();
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 2}));
  EXPECT_FLOAT_EQ(PlayerDataHandler::Difficulty(), 1.1f);
  // This is an index from 0 into the stage's templates, while the wave in Progression counts from
  // 1. In the tutorial's fixed order wave 2 is therefore index 1.
  EXPECT_EQ(PlayerDataHandler::ProgressionWave(), 1);
  auto sounds = SoundsWithID(kCheckpointSoundID);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].options.track, engine::SoundTrack::Effects);
  EXPECT_EQ(sounds[0].options.volume, 0.15f);
  ASSERT_EQ(services.haptic->pulses().size(), 1u);
  EXPECT_EQ(services.haptic->pulses()[0].amplitude, ConfigManager::kCollectHaptic.amplitude);

  Wave* second = game->CurrentWave();
  EXPECT_EQ(second->gameObject()->name(), "T2");
  EXPECT_FLOAT_EQ(WaveY(second), kBottomY - kStartY);
  EXPECT_EQ(game->PreviousWave(), first);
  EXPECT_EQ(game->PreviousCheckpoint(), firstCheckpoint);
  EXPECT_FALSE(firstCheckpoint->alertIcon->enabled());
  EXPECT_TRUE(game->CurrentCheckpoint()->alertIcon->enabled());
  EXPECT_FLOAT_EQ(game->CurrentCheckpoint()->transform()->position().y, EndLine(second) - 2.0f);
}

TEST_F(GameManagerTest, AWaveAndItsCheckpointGoWhenTheWaveAfterTheNextIsPlaced) {
  // This plays a five-wave stage, so three end lines can be passed before a boss comes into it.
  Save(1, 1);
  Load();
  Start();
  std::vector<engine::Ref<Wave>> waves{game->CurrentWave()};
  std::vector<engine::Ref<Checkpoint>> checkpoints{game->CurrentCheckpoint()};
  for (int passed = 1; passed <= 3; ++passed) {
    SCOPED_TRACE("passed " + std::to_string(passed));
    BringEndLine();
    waves.push_back(game->CurrentWave());
    checkpoints.push_back(game->CurrentCheckpoint());
    for (int i = 0; i <= passed; ++i) {
      // The current wave has index `passed` and the previous one `passed - 1`. After three passes,
      // waves 2 and 3 remain while 0 and 1 are destroyed, which turns their refs false.
      bool kept = i >= passed - 1;
      EXPECT_EQ(static_cast<bool>(waves[static_cast<std::size_t>(i)]), kept) << "wave " << i;
      EXPECT_EQ(static_cast<bool>(checkpoints[static_cast<std::size_t>(i)]), kept) << "checkpoint " << i;
    }
  }
}

TEST_F(GameManagerTest, TheTrailAboveTheBandIsTrimmedWhenTheWaveBeforeThePreviousGoes) {
  Load();
  Start();
  BringEndLine();  // no wave before the previous one yet: nothing is trimmed
  // The last point is the tip, which the colony moves onto itself every frame.
  trail->lineView->SetPositions(
      {{0, kTopY + 3.0f, 0}, {0, kTopY - 1.0f, 0}, {0, kTopY + 0.5f, 0}, {0, kTopY, 0}, {0, kTopY - 5.0f, 0}});
  BringEndLine();
  std::vector<float> ys;
  for (int i = 0; i < trail->lineView->positionCount(); ++i) ys.push_back(trail->lineView->GetPosition(i).y);
  // The points 3 and 0.5 above the edge have one below it between them, so the trimming has to
  // judge points one by one and cannot stop at the first that stays.
  EXPECT_EQ(std::count_if(ys.begin(), ys.end(), [](float y) { return y > kTopY; }), 0);
  EXPECT_NE(std::find(ys.begin(), ys.end(), kTopY - 1.0f), ys.end());
  EXPECT_NE(std::find(ys.begin(), ys.end(), kTopY), ys.end());  // on the edge is not above it
}

TEST_F(GameManagerTest, TheProgressBarIsBuiltForTheRunsWavesAndFollowsTheColonyOnlyInPlay) {
  Save(1, 2, -1, false);  // the tutorial's three waves, the second of them
  Load();
  auto* bar = ui->stageProgressBar.Get();
  EXPECT_EQ(bar->Checkpoints().size(), 3u);
  game->UpdateStageProgress();  // not started: nothing moves
  EXPECT_EQ(bar->LastProgress(), 0.0f);

  Start();
  Wave* wave = game->CurrentWave();
  // The colony halfway between the start line and the end line.
  float halfway = (wave->EndY - wave->StartY) / 2.0f;
  // The wave is moved instead of the colony: its start line ends up half the wave's length away
  // from the centre.
  wave->transform()->SetPosition({0.0f, CenterY() - wave->StartY - halfway, 0.0f});
  game->UpdateStageProgress();
  // The bar adds the waves already passed to the share of the current one and divides by the
  // number of waves: half of the second of three is 1.5 / 3 = 0.5.
  EXPECT_NEAR(bar->LastProgress(), (0.5f + 1.0f) / 3.0f, 1e-5f);
}

TEST_F(GameManagerTest, DuringTheBossFightTheProgressRunsToTheBossesStartingHeight) {
  Save(1, 3, -1, false);
  Load();
  Start();
  ASSERT_EQ(game->GameState(), State::BossFight);
  Wave* wave = game->CurrentWave();
  // The colony on the end line: p = (EndY - StartY) / (EndY - StartY - 5).
  wave->transform()->SetPosition({0.0f, CenterY() - wave->EndY, 0.0f});
  game->UpdateStageProgress();
  // The boss starts 5 below the end line, which lengthens the last wave's path. For a wave 20
  // deep, p = -20 / -25 = 0.8 and the bar stands at 2.8 / 3, about 0.93, so it is not yet full at
  // the end line.
  float p = (wave->EndY - wave->StartY) / (wave->EndY - wave->StartY - 5.0f);
  EXPECT_NEAR(ui->stageProgressBar->LastProgress(), (p + 2.0f) / 3.0f, 1e-5f);
}

// ---- The last wave and the boss ------------------------------------------------------------

TEST_F(GameManagerTest, PassingWaveFourOfFivePlacesTheLastWaveWithTheBossAndNoCheckpoint) {
  Save(2, 4);
  Load();
  Start();
  Checkpoint* belowFour = game->CurrentCheckpoint();
  Wave* four = game->CurrentWave();
  EXPECT_EQ(four->gameObject()->name(), game->CurrentWaves()[3].name());
  BringEndLine();
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{2, 5}));
  EXPECT_EQ(game->GameState(), State::BossFight);
  Wave* five = game->CurrentWave();
  EXPECT_EQ(five->gameObject()->name(), game->CurrentWaves()[4].name());
  EXPECT_FLOAT_EQ(WaveY(five), kBottomY - kStartY);
  // The last wave brings no checkpoint, so the one below wave four stays current, with its alert
  // switched off.
  EXPECT_EQ(game->CurrentCheckpoint(), belowFour);
  EXPECT_FALSE(belowFour->alertIcon->enabled());
  EXPECT_EQ(game->PreviousWave(), four);
  ASSERT_NE(game->CurrentBoss(), nullptr);
  EXPECT_FLOAT_EQ(game->CurrentBoss()->transform()->position().y, EndLine(five) - 5.0f);
}

TEST_F(GameManagerTest, TheEndLineWaitsForTheBossAndEndsTheStageOnceItIsWiped) {
  Save(1, 5);
  Load();
  Start();
  ASSERT_EQ(game->GameState(), State::BossFight);  // the first wave placed is the last
  // The colony is a full unit past the line, so the living boss is what keeps the stage from
  // ending.
  BringEndLine(1.0f);
  Frames(2);
  EXPECT_EQ(game->GameState(), State::BossFight);
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 5}));

  AwaitBoss();
  StrikeBoss();
  Frame();  // the wipe, and in the same frame's late step the stage ends below the line
  EXPECT_EQ(game->CurrentBoss(), nullptr);
  EXPECT_EQ(game->GameState(), State::End);
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{2, 1}));
}

TEST_F(GameManagerTest, AWonStageIsReportedWithTheRunsStageAndTheNextRunStartsTheNextStage) {
  Save(3, 5, 1);
  PlayerDataHandler::SetLoseCounter(2);
  Load();
  Start();
  AwaitBoss();
  StrikeBoss();
  Frame();
  // The wipe returns the state to Playing. The stage is not over yet, because the end line has
  // still to be passed.
  EXPECT_EQ(game->GameState(), State::Playing);
  BringEndLine();
  EXPECT_EQ(game->GameState(), State::End);
  // The saved stage is already 4 when the run is over, yet the report must name stage 3, the one
  // that was played.
  EXPECT_EQ(Calls(), (engine::SdkCallLog{"publisher.LevelStarted(3)", "publisher.LevelCompleted(3)"}));
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{4, 1}));
  // -1 stands for no remembered template, so the next stage starts with its own first wave.
  EXPECT_EQ(PlayerDataHandler::ProgressionWave(), -1);
  // Ending a stage raises the difficulty by 0.3, against 0.1 for an end line within it.
  EXPECT_FLOAT_EQ(PlayerDataHandler::Difficulty(), 1.3f);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 0);
  EXPECT_TRUE(stick->IsLocked());

  Load();
  EXPECT_EQ(ui->stageText->text(), "Stage 4");
  EXPECT_TRUE(topBackground->activeSelf());
  EXPECT_EQ(game->CurrentCheckpoint(), nullptr);
  Start();
  EXPECT_EQ(game->CurrentWave()->gameObject()->name(), game->CurrentWaves()[0].name());
}

TEST_F(GameManagerTest, WinningTheTutorialKeepsStageOneMarksItDoneAndTheNextLoadPlaysTheFirstStage) {
  // With a single wave the first is also the last, so the run opens with the boss fight.
  tutorialStage = MakeStage({"Only"});
  Load();
  Start();
  ASSERT_EQ(game->GameState(), State::BossFight);
  AwaitBoss();
  StrikeBoss();
  Frame();
  BringEndLine();
  EXPECT_EQ(game->GameState(), State::End);
  // The tutorial is played under the number 1, so the regular stage 1 is still to come and the
  // number must not advance.
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 1}));
  EXPECT_TRUE(PlayerDataHandler::IsFirstPlayTutorialDone());
  EXPECT_FLOAT_EQ(PlayerDataHandler::Difficulty(), 1.3f);
  EXPECT_EQ(Calls().back(), "publisher.LevelCompleted(1)");

  Load();
  EXPECT_EQ(game->CurrentStage(), &game->stages[0]);
  EXPECT_EQ(game->CurrentWaves().size(), 5u);
  EXPECT_EQ(ui->stageText->text(), "Stage 1");
}

// ---- Losses --------------------------------------------------------------------------------

TEST_F(GameManagerTest, LosingOnWaveThreeKeepsTheProgressionAndTheNextLoadReplaysTheSameTemplate) {
  Save(1, 3);
  Load();
  EXPECT_FALSE(topBackground->activeSelf());
  Start();
  // The name is copied because the next load replaces the wave object.
  std::string lost = game->CurrentWave()->gameObject()->name();
  int index = PlayerDataHandler::ProgressionWave();
  // The saved index refers to the stage's template list and not to the shuffled order of the run.
  // That is how the same wave is found again after the next load has shuffled anew.
  EXPECT_EQ(game->CurrentStage()->Waves[static_cast<std::size_t>(index)].name(), lost);
  game->EndGame(false);
  EXPECT_EQ(Calls().back(), "publisher.LevelFailed(1)");
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 3}));
  EXPECT_EQ(PlayerDataHandler::ProgressionWave(), index);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 1);
  Frame();

  Load();
  EXPECT_FALSE(topBackground->activeSelf());
  // A run resumed past wave 1 gets a marker at the spawn point before it starts, with its alert
  // off, since there is nothing ahead to warn of.
  Checkpoint* marker = game->CurrentCheckpoint();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->transform()->parent(), spawnPoint);
  EXPECT_EQ(marker->transform()->localPosition(), (Vector3{0.0f, 1.0f, 0.0f}));
  EXPECT_FALSE(marker->alertIcon->enabled());
  Start();
  EXPECT_EQ(game->CurrentWave()->gameObject()->name(), lost);
  // The first placed wave brings its own checkpoint, which pushes the marker into the previous
  // slot.
  EXPECT_EQ(game->PreviousCheckpoint(), marker);  // gone with the wave after the next
}

// The expected values follow from the first call in `ends`; later calls must change nothing.
struct EndCase {
  std::string name;
  std::vector<bool> ends;  // EndGame calls, in order
  const char* notification;
  int loseCounter;
  bool tutorialDone;
};

class GameManagerEndTest : public RunFixture, public testing::WithParamInterface<EndCase> {};

TEST_P(GameManagerEndTest, ARunEndsOnce) {
  const EndCase& c = GetParam();
  PlayerDataHandler::SetDifficulty(1.5f);
  Load();
  Start();
  for (bool isWin : c.ends) game->EndGame(isWin);
  EXPECT_EQ(game->GameState(), State::End);
  EXPECT_EQ(Calls(), (engine::SdkCallLog{"publisher.LevelStarted(1)", c.notification}));
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), c.loseCounter);
  EXPECT_EQ(PlayerDataHandler::IsFirstPlayTutorialDone(), c.tutorialDone);
  // One loss takes 0.1 off, and a second one that counted would show 1.3. A win through EndGame
  // alone adds nothing, as the raise comes with passing the end line.
  EXPECT_FLOAT_EQ(PlayerDataHandler::Difficulty(), c.loseCounter == 1 ? 1.4f : 1.5f);
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameManagerEndTest,
    testing::Values(EndCase{"AWinThenALoss", {true, false}, "publisher.LevelCompleted(1)", 0, true},
                    EndCase{"ALossThenAWin", {false, true}, "publisher.LevelFailed(1)", 1, false},
                    EndCase{"TwoLosses", {false, false}, "publisher.LevelFailed(1)", 1, false}),
    colony_test::CaseName{});

// ---- A boss wiped after the run ended ------------------------------------------------------

struct LateWipeCase {
  std::string name;
  bool endBeforeTheBlow;  // else in the frame between the blow and the wipe
};

// Covers both sides of the gap between the killing blow and the wipe, which comes a frame later.
class GameManagerLateBossWipeTest : public RunFixture, public testing::WithParamInterface<LateWipeCase> {};

TEST_P(GameManagerLateBossWipeTest, DoesNotBringTheRunBack) {
  Save(2, 5);
  Load();
  Start();
  AwaitBoss();
  BringEndLine(1.0f);  // the colony stands below the end line
  if (GetParam().endBeforeTheBlow) game->EndGame(false);
  StrikeBoss();
  if (!GetParam().endBeforeTheBlow) game->EndGame(false);
  // In a live run the wipe sets the state back to Playing, and a colony already below the line
  // would then win the stage. These frames give that chance, and the ended run must stay a single
  // loss at wave 5.
  Frames(3);
  EXPECT_EQ(game->GameState(), State::End);
  EXPECT_EQ(game->CurrentBoss(), nullptr);
  EXPECT_EQ(Calls(), (engine::SdkCallLog{"publisher.LevelStarted(2)", "publisher.LevelFailed(2)"}));
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{2, 5}));
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameManagerLateBossWipeTest,
                         testing::Values(LateWipeCase{"TheRunEndedBeforeTheKillingBlow", true},
                                         LateWipeCase{"TheRunIsLeftWhileTheWipeIsPending", false}),
                         colony_test::CaseName{});

// ---- Saved values out of range -------------------------------------------------------------

struct DamagedSaveCase {
  std::string name;
  int stage, wave, waveIndex;
  bool tutorialDone;
  int playedStage;              // index into stages; -1 for the tutorial stage
  const char* firstWave;        // the template placed first
  Vector2Int storedAfterStart;  // what the store holds: only a wave past the list is written back
  State stateAfterStart;
};

// Stages and waves count from 1, and the template index from 0 with -1 for none. The cases step
// outside these ranges one value at a time.
class GameManagerDamagedSaveTest : public RunFixture, public testing::WithParamInterface<DamagedSaveCase> {};

TEST_P(GameManagerDamagedSaveTest, IsReadBackIntoRangeAndTheRunStarts) {
  const DamagedSaveCase& c = GetParam();
  // With one stage in the list, its index 0 is the sole valid choice whatever stage is saved.
  stages = {MakeStage({"A"})};
  Save(c.stage, c.wave, c.waveIndex, c.tutorialDone);
  PlayerDataHandler::SetMealProductionLevel(-3);
  Load();
  EXPECT_EQ(ui->stageText->text(), "Stage 1");
  EXPECT_EQ(game->CurrentStage(), c.playedStage < 0 ? &TutorialManager::Instance()->TutorialStage()
                                                    : &game->stages[static_cast<std::size_t>(c.playedStage)]);
  EXPECT_EQ(game->MealProductionRate(), 1.0f);  // level 0
  Start();
  EXPECT_EQ(game->CurrentWave()->gameObject()->name(), c.firstWave);
  // The store is read directly, as PlayerDataHandler would hand back values already brought into
  // range and hide what is really saved.
  EXPECT_EQ((Vector2Int{services.store->GetInt("Stage", 1), services.store->GetInt("Wave", 1)}), c.storedAfterStart);
  EXPECT_EQ(game->GameState(), c.stateAfterStart);
  EXPECT_EQ(Calls().front(), "publisher.LevelStarted(1)");
}

// Wave 9 of a three-wave list becomes 3, the last, so the run opens with the boss and 3 is stored.
// Index 7 picks the last template, T3, but the wave number stays 2, so there is no boss. Index -5
// counts as none, and wave 2 takes its own T2.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameManagerDamagedSaveTest,
    testing::Values(DamagedSaveCase{"StageZero", 0, 1, -1, true, 0, "A", {0, 1}, State::Playing},
                    DamagedSaveCase{"NegativeStage", -7, 1, -1, true, 0, "A", {-7, 1}, State::Playing},
                    DamagedSaveCase{"WaveZero", 1, 0, -1, false, -1, "T1", {1, 0}, State::Playing},
                    DamagedSaveCase{"NegativeWave", 1, -4, -1, false, -1, "T1", {1, -4}, State::Playing},
                    DamagedSaveCase{"WavePastTheList", 1, 9, -1, false, -1, "T3", {1, 3}, State::BossFight},
                    DamagedSaveCase{"IndexPastTheList", 1, 2, 7, false, -1, "T3", {1, 2}, State::Playing},
                    DamagedSaveCase{"IndexBelowNone", 1, 2, -5, false, -1, "T2", {1, 2}, State::Playing}),
    colony_test::CaseName{});

}  // namespace
}  // namespace run_test
