/*
 * Drives the screen controller through presses at screen positions or direct calls, then checks
 * which screens are active, what the bars and the gold counter hold and how many haptic pulses
 * were recorded. The fixture's scene supplies the controller, the game, a template colony and the
 * bars. Until a run starts the food bar is fed from that template; the run then plays with its own
 * clone, which game->PlayerColony() returns. Time passes through Frame and Frames, at 60 frames a
 * second, while screen switches and gold writes show their effect at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "tests/Tunnelwick/UI/ScreensFixture.h"

using Tunnelwick::Data::PlayerDataHandler;

namespace screens_test {
namespace {

class UIManagerTest : public ScreensFixture {
 protected:
  // Reads the active flag of the object the component sits on, so c must not be null.
  static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
  // Counts since the recorder was last cleared, so a test that has already switched screens clears
  // it before counting again.
  std::size_t Pulses() const { return services.haptic->pulses().size(); }
};

TEST_F(UIManagerTest, TheStartButtonStartsTheRunsScreens) {
  // Set before the press, because opening the run fills the food bar from the template's meals.
  colony->collectedFood = 250;
  Press(kStartAt);

  EXPECT_FALSE(Shown(ui->startButton.Get()));
  EXPECT_FALSE(Shown(ui->upgradeButton.Get()));
  EXPECT_TRUE(Shown(ui->settingsButton.Get()));
  EXPECT_TRUE(ui->gameScreen->activeSelf());
  EXPECT_FALSE(ui->upgradeScreen->activeSelf());
  EXPECT_TRUE(ui->footerObject->activeSelf());
  EXPECT_TRUE(Shown(progress));
  EXPECT_TRUE(Shown(spawner));
  // The template's meals over the price for its (empty) ant count, shown at once.
  EXPECT_FLOAT_EQ(spawner->antFoodProgressBar->value(), 250.0f / kMealsPerAnt);
  // The auto-feed's first step filled the countdown, and it counts down while the colony moves.
  EXPECT_EQ(spawner->antCountProgressBar->targetValue(), 1.0f);
  colony = static_cast<TestColony*>(game->PlayerColony());  // the run's own clone from here on
  colony->SetMoving(true);
  // One second out of the 20 the auto-feed needs for a meal, so the countdown has dropped without
  // running out.
  Frames(60);
  EXPECT_LT(spawner->antCountProgressBar->targetValue(), 1.0f);
}

// The run hides the stage title after the game screen showed it.
TEST_F(UIManagerTest, TheRunHidesTheStageTitle) {
  Press(kStartAt);
  EXPECT_FALSE(Shown(ui->stageText.Get()));
}

TEST_F(UIManagerTest, TwoStartClicksInOneFrameStartOneRun) {
  ClickTwice(ui->startButton.Get());
  // Each accepted switch plays one pulse, so a single pulse for two clicks means the second was
  // ignored.
  EXPECT_EQ(Pulses(), 1u);

  // One auto-feed: one meal per 20 s of movement, not two.
  colony = static_cast<TestColony*>(game->PlayerColony());
  colony->SetMoving(true);
  // 1200 frames make the 20 s; the ten extra keep rounding in the summed frame time from leaving
  // the meal a frame short. A second auto-feed would bring the count to 2.
  Frames(20 * 60 + 10);
  EXPECT_EQ(colony->collectedFood, 1);
}

// The same rule as for the double click, reached through two pointers that go down in one frame
// and come up together in a later one.
TEST_F(UIManagerTest, TwoFingersOnTheStartButtonStartOneRun) {
  Down(0, kStartAt);
  Down(1, kStartAt);
  Frame();
  Up(0, kStartAt);
  Up(1, kStartAt);
  Frame();
  EXPECT_EQ(Pulses(), 1u);
}

TEST_F(UIManagerTest, TheSettingsButtonHidesTheStageTitleUntilTheGameScreenShowsAgain) {
  Press(kSettingsAt);
  EXPECT_FALSE(Shown(ui->stageText.Get()));
  EXPECT_EQ(Pulses(), 1u);
  // Ten more frames show that no per-frame step brings the title back; the explicit call below
  // does.
  Frames(10);
  EXPECT_FALSE(Shown(ui->stageText.Get()));
  ui->ShowGameScreen(true);
  EXPECT_TRUE(Shown(ui->stageText.Get()));
}

TEST_F(UIManagerTest, TheUpgradeButtonOpensTheShop) {
  Press(kUpgradeAt);
  EXPECT_FALSE(ui->gameScreen->activeSelf());
  EXPECT_TRUE(ui->upgradeScreen->activeSelf());
  EXPECT_FALSE(ui->footerObject->activeSelf());
  EXPECT_FALSE(Shown(ui->stageText.Get()));
  // Nothing of a run started.
  EXPECT_FALSE(Shown(spawner));
  EXPECT_FALSE(Shown(progress));

  // Going back undoes each change the button made, the hidden stage title included.
  ui->ShowGameScreen(true);
  EXPECT_TRUE(ui->gameScreen->activeSelf());
  EXPECT_FALSE(ui->upgradeScreen->activeSelf());
  EXPECT_TRUE(ui->footerObject->activeSelf());
  EXPECT_TRUE(Shown(ui->stageText.Get()));
}

// With press set the case is a tap and show is ignored; otherwise show is the argument of the
// direct call. The name becomes part of the test's name, which GoogleTest wants unique and free of
// spaces.
struct SwitchCase {
  std::string name;
  std::optional<engine::Vector2> press;  // a button's place; none: ShowGameScreen(show)
  bool show = true;
};

class ScreenSwitchHapticTest : public UIManagerTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(ScreenSwitchHapticTest, EverySwitchPlaysTheButtonHapticOnce) {
  // Drops whatever was recorded before the switch under test.
  services.haptic->Clear();
  if (GetParam().press) Press(*GetParam().press);
  else ui->ShowGameScreen(GetParam().show);
  // Fatal on a mismatch, because the next lines index the first pulse.
  ASSERT_EQ(Pulses(), 1u);
  EXPECT_EQ(services.haptic->pulses()[0].amplitude, ConfigManager::kButtonHaptic.amplitude);
  EXPECT_EQ(services.haptic->pulses()[0].frequency, ConfigManager::kButtonHaptic.frequency);
}

INSTANTIATE_TEST_SUITE_P(Switches, ScreenSwitchHapticTest,
                         testing::Values(SwitchCase{"StartButton", ScreensFixture::kStartAt},
                                         SwitchCase{"UpgradeButton", ScreensFixture::kUpgradeAt},
                                         SwitchCase{"SettingsButton", ScreensFixture::kSettingsAt},
                                         SwitchCase{"GameScreenShown", std::nullopt, true},
                                         SwitchCase{"GameScreenHidden", std::nullopt, false}),
                         colony_test::CaseName{});

TEST_F(UIManagerTest, TheFoodBarShowsTheTemplatesMealsOverThePrice) {
  // bar is meals over price before clamping: 15 meals at a price of 10 give 1.5, which the checks
  // cut to 1.
  struct Case {
    const char* name;
    int meals;
    int price;  // 0: a table without a price for the template's ant count
    float bar;
  };
  const Case cases[] = {
      {"no meals", 0, kMealsPerAnt, 0.0f},
      {"a quarter", 250, kMealsPerAnt, 0.25f},
      {"more than one ant's worth", 15, 10, 1.5f},  // the bar clamps what it shows
      {"no price", 5, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = std::make_shared<Tunnelwick::TuningData::ProductionConfig>();
    // The template has no ants, so its price is looked up at count 0. A price of 0 has to leave
    // the bar empty instead of dividing by it.
    table->productionDictionary.Add(0, c.price);
    config->SetProductionConfig(table);
    colony->collectedFood = c.meals;
    // No case expects 0.9, so a bar that was not refreshed fails.
    spawner->antFoodProgressBar->Set(0.9f);
    ui->ShowGameScreen(true);
    EXPECT_FLOAT_EQ(spawner->antFoodProgressBar->targetValue(), std::min(c.bar, 1.0f));
    // The shown value equals the target without a frame in between: the bar jumps here and does
    // not ease.
    EXPECT_FLOAT_EQ(spawner->antFoodProgressBar->value(), std::min(c.bar, 1.0f));
  }
}

// A wiped colony is destroyed after the end screen shows; the screens still switch, and the food
// bar keeps what it last showed.
TEST_F(UIManagerTest, TheGameScreenShowsWithoutAColony) {
  Press(kStartAt);
  ui->ShowEndGame(false);
  engine::Destroy(game->PlayerColony()->gameObject());
  // The destruction needs this frame to take effect before the game reports no colony.
  Frame();
  ASSERT_EQ(game->PlayerColony(), nullptr);
  // Neither empty nor full, so a reset of the bar would show.
  spawner->antFoodProgressBar->Set(0.4f);
  services.haptic->Clear();

  ui->ShowGameScreen(true);
  EXPECT_TRUE(ui->gameScreen->activeSelf());
  EXPECT_FALSE(ui->upgradeScreen->activeSelf());
  EXPECT_TRUE(ui->footerObject->activeSelf());
  EXPECT_EQ(spawner->antFoodProgressBar->targetValue(), 0.4f);
  EXPECT_EQ(Pulses(), 1u);
}

TEST_F(UIManagerTest, TheGoldCounterFollowsEveryWriteOfTheSavedGold) {
  // The start step shows what is saved.
  services.store->SetInt(PlayerDataHandler::kGold, 77);
  // The store was written directly, so reloading the scene is what makes the start step run again
  // and pick up 77.
  engine::SceneManager::LoadScene(sceneIndex);
  Frame();
  EXPECT_EQ(ui->goldText->text(), "77");

  // From here the facade pushes each write to the counter, checked with no frame in between: 42,
  // then 42 + 8 = 50, then 50 - 20 = 30.
  PlayerDataHandler::SetGold(42);
  EXPECT_EQ(ui->goldText->text(), "42");
  PlayerDataHandler::GainGold(8);
  EXPECT_EQ(ui->goldText->text(), "50");
  ASSERT_TRUE(PlayerDataHandler::TrySpendGold(20));
  EXPECT_EQ(ui->goldText->text(), "30");
  PlayerDataHandler::SetGold(1234567);
  EXPECT_EQ(ui->goldText->text(), "1234567");  // never grouped
  ui->UpdateGoldText(-5);
  EXPECT_EQ(ui->goldText->text(), "-5");
}

TEST_F(UIManagerTest, TheEndOfARunOpensTheEndScreenWithTheRunsGoldAndStopsTheAutoFeed) {
  Press(kStartAt);
  colony->SetMoving(true);
  Frames(5 * 60);
  // The saved gold differs from the run's 12, so "x12" proves that the reward shows the run's
  // gold.
  PlayerDataHandler::SetGold(500);
  game->collectedGold = 12;
  const float countdown = spawner->antCountProgressBar->targetValue();

  ui->ShowEndGame(true);
  EXPECT_TRUE(Shown(endScreen));
  ASSERT_EQ(rewards->childCount(), 1);
  EXPECT_EQ(rewards->GetChild(0)->gameObject()->GetComponent<Reward>()->rewardAmount->text(), "x12");

  // Unpaused, the colony still moving: the countdown stays and no meal comes.
  engine::Time::SetTimeScale(1.0f);
  Frames(20 * 60);
  EXPECT_EQ(colony->collectedFood, 0);
  EXPECT_EQ(spawner->antCountProgressBar->targetValue(), countdown);
}

TEST_F(UIManagerTest, AnEmptyShopListMakesTheAvailabilityCheckDoNothing) {
  ASSERT_TRUE(ui->upgradeButtons.empty());
  ui->CheckButtonAvailability();
  EXPECT_EQ(Pulses(), 0u);
  EXPECT_TRUE(ui->gameScreen->activeSelf());
}

}  // namespace
}  // namespace screens_test
