// A new player's first minutes on the shipped scene and a fresh save, pressed through the UI
// event system only: the hand beside PLAY with every other button dead, the tutorial stage won by
// a finger on the stick, then the gold topped up to the first shop entry's price and the hand
// leading through the upgrade button to that entry, one purchase, and a later load with nothing
// locked and no hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameSceneFixture.h"
#include "Quillmere/QMEffects/TutorialHand/Scripts/TutorialHand.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/EndGameController.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"
#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;
using Quillmere::QMEffects::TutorialHand::Scripts::TutorialHand;
using Tunnelwick::ColonySystem::PlayerColony;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::UIManager;

namespace {

using Policy = Tunnelwick::App::HeadlessGame::Policy;

class TutorialPlaytestTest : public testing_support::GameSceneFixture {
 protected:
  TutorialPlaytestTest() {
    Random::InitState(20270102);
    LoadGame();
  }

  static GameManager* Game() { return GameManager::Instance(); }
  static UIManager* Ui() { return UIManager::Instance(); }
  static TutorialHand* Hand() { return TutorialHand::Instance(); }
  static bool HandShown() { return Hand()->spriteView->gameObject()->activeInHierarchy(); }
  // The hand's distance from the button's centre, in world units.
  static float HandFrom(const Component* button) {
    Vector3 d = Hand()->transform()->position() - button->transform()->position();
    return Vector2{d.x, d.y}.magnitude();
  }
  // The hand's offset from the button's centre in shares of its image's size (400 UI units of
  // size to a world unit).
  static Vector2 HandOffsetInSizes(const Component* button) {
    Vector3 d = Hand()->transform()->position() - button->transform()->position();
    Rect r = static_cast<RectTransform*>(button->transform())->rect();
    return {d.x * 400.0f / r.width, d.y * 400.0f / r.height};
  }

  void Play(int frames) { Steer(Policy::Collect, frames); }

  void Reload() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
    Frames(3);
  }
};

TEST_F(TutorialPlaytestTest, ANewPlayerIsLedThroughTheFirstRunAndTheFirstPurchase) {
  Frames(2);
  // Only PLAY responds, with the hand turned over it.
  ASSERT_TRUE(HandShown());
  EXPECT_EQ(Hand()->transform()->rotation(), 180.0f);
  EXPECT_LT(HandFrom(Ui()->startButton.Get()), 2.0f);
  // Drawn last, over the buttons.
  auto drawn = recorder->lastFrame().sprites();
  ASSERT_FALSE(drawn.empty());
  ASSERT_TRUE(drawn.back().sprite.has_value());
  EXPECT_EQ(drawn.back().sprite->name, "TutorialHand");
  Tap(Ui()->upgradeButton->transform());
  EXPECT_FALSE(Ui()->upgradeScreen->activeSelf());
  Tap(Ui()->settingsButton->transform());
  EXPECT_FALSE(Ui()->settingsController->gameObject()->activeSelf());
  EXPECT_EQ(Game()->GameState(), GameManager::State::NotStarted);
  EXPECT_TRUE(HandShown());

  Tap(Ui()->startButton->transform());
  ASSERT_EQ(Game()->GameState(), GameManager::State::Playing);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(Ui()->settingsButton->interactable()) << "locked through the tutorial run";

  for (int frames = 0; Game()->GameState() != GameManager::State::End && frames < 60 * 300; frames += 60) Play(60);
  ASSERT_EQ(Game()->GameState(), GameManager::State::End);
  ASSERT_EQ(Ui()->endGameController->victoryText->text(), "Victory!");
  Frame();
  EXPECT_TRUE(PlayerDataHandler::IsFirstPlayTutorialDone());
  EXPECT_TRUE(Ui()->settingsButton->interactable()) << "unlocked under the paused end screen";

  // Continue: the shop's tutorial, with the gold topped up to the first entry's price.
  int gold = PlayerDataHandler::Gold();
  Tap(Ui()->endGameController->continueButton->transform());
  Frames(3);
  Tunnelwick::UI::UpgradeButton* entry = Ui()->upgradeButtons.front().Get();
  int price = entry->GetCost();
  ASSERT_GT(price, 0);
  int topped = std::max(gold, price);
  EXPECT_EQ(PlayerDataHandler::Gold(), topped);
  ASSERT_TRUE(HandShown());
  EXPECT_EQ(Hand()->transform()->rotation(), 180.0f);
  // Up and three widths' shares to the left: beside the button rather than on it.
  Vector2 offset = HandOffsetInSizes(Ui()->upgradeButton.Get());
  EXPECT_NEAR(offset.x, -3.0f, 1e-3f);
  EXPECT_NEAR(offset.y, 1.0f, 1e-3f);
  Tap(Ui()->startButton->transform());
  EXPECT_EQ(Game()->GameState(), GameManager::State::NotStarted) << "PLAY is locked now";

  Tap(Ui()->upgradeButton->transform());
  ASSERT_TRUE(Ui()->upgradeScreen->activeSelf());
  Frame();
  ASSERT_TRUE(HandShown());
  EXPECT_EQ(Hand()->transform()->rotation(), 0.0f);
  EXPECT_LT(HandFrom(entry->Button()), 2.0f);
  Tap(entry->Button()->transform());
  EXPECT_EQ(PlayerDataHandler::AntCountLevel(), 1);
  EXPECT_EQ(PlayerDataHandler::Gold(), topped - price);
  EXPECT_TRUE(PlayerDataHandler::IsFirstUpgradeTutorialDone());
  EXPECT_FALSE(HandShown());

  // The next load: nothing locked, no hand.
  Reload();
  Frames(30);
  EXPECT_FALSE(HandShown());
  EXPECT_TRUE(Ui()->settingsButton->interactable());
  EXPECT_TRUE(Ui()->upgradeButton->interactable());
  Tap(Ui()->startButton->transform());
  EXPECT_EQ(Game()->GameState(), GameManager::State::Playing);
}

}  // namespace
