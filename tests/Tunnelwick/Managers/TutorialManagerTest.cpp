// The two tutorials on a scene built in code: the main screen's start, upgrade and settings
// buttons, a hidden shop with one entry, a loading screen, the hand and the tutorial manager.
// Presses go through the UI event system; a won first run is its saved flag, written as the run
// flow writes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Quillmere/QMEffects/TutorialHand/Scripts/TutorialHand.h"
#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/TutorialManager.h"
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFixture.h"
#include "support/HeadlessServices.h"

using namespace engine;
using Quillmere::QMEffects::TutorialHand::Scripts::TutorialHand;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::ConfigManager;
using Tunnelwick::Managers::TutorialManager;
using Tunnelwick::UI::UpgradeButton;
using QMButton = Quillmere::QMHelpers::Component::UI::QMButton::QMButton;

namespace {

constexpr Vector2 kStartAt{0, -300};
constexpr Vector2 kUpgradeAt{0, -500};
constexpr Vector2 kSettingsAt{400, 800};
constexpr Vector2 kEntryAt{0, 200};
constexpr int kPrice = 100;

class TutorialManagerTest : public testing_support::UIFixture {
 protected:
  void SetUp() override {
    sceneIndex = SceneManager::AddScene("tutorial", [this](Scene&) { Build(); });
  }

  // Loads (or reloads) the scene; its loading screen is up until LiftLoadingScreen.
  void Load() {
    SceneManager::LoadScene(sceneIndex);
    Frame();
  }
  void LiftLoadingScreen() {
    loading->SetActive(false);
    Frame();
  }

  QMButton* MakeButton(const std::string& name, Vector2 at, Transform* parent, int& clicks) {
    auto* button = AddImage(name, at, {300, 120}, parent)->gameObject()->AddComponent<QMButton>();
    button->onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }
  Text* Label(const std::string& name, Transform* parent) {
    auto* text = Element(name, {0, 0}, {200, 60}, parent)->gameObject()->AddComponent<Text>();
    text->SetRaycastTarget(false);
    return text;
  }

  void Build() {
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->transform()->SetPosition(Vector3{0, 0, -10});
    canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
    Transform* root = canvas->transform();

    auto* config = GameObject::Create("Config")->AddComponent<ConfigManager>();
    auto branch = std::make_shared<Tunnelwick::TuningData::UpgradeBranch>();
    branch->Upgrades = {{0, 0.0f}, {kPrice, 1.0f}};
    branch->DefaultUpgrade = {kPrice, 1.0f};
    config->SetAntCountUpgrades(branch);
    config->upgradeButtonSound = AudioClip{"upgrade", "/sounds/upgrade.wav"};

    start = MakeButton("Start", kStartAt, root, starts);
    upgrade = MakeButton("Upgrade", kUpgradeAt, root, upgrades);
    settings = MakeButton("Settings", kSettingsAt, root, settingsPresses);
    // As the main screen does: the start button hides both, the upgrade button opens the shop.
    shop = Element("Shop", {0, 0}, {0, 0}, root, {0, 0}, {1, 1})->gameObject();
    Ref<GameObject> startRef = start->gameObject(), upgradeRef = upgrade->gameObject(), shopRef = shop;
    start->onClick.AddListener([startRef, upgradeRef] {
      startRef->SetActive(false);
      upgradeRef->SetActive(false);
    });
    upgrade->onClick.AddListener([shopRef] { shopRef->SetActive(true); });
    auto* entryRect = Element("Entry", kEntryAt, {400, 200}, shop->transform());
    entryRect->gameObject()->AddComponent<Image>();
    entry = entryRect->gameObject()->AddComponent<UpgradeButton>();
    entry->upgradeType = UpgradeButton::UpgradeType::AntCount;
    entry->upgradeButton = entryRect->gameObject()->AddComponent<QMButton>();
    entry->upgradeIcon = AddImage("Icon", {-150, 0}, {80, 80}, entryRect);
    entry->upgradeIcon->SetRaycastTarget(false);
    entry->upgradeCostText = Label("Cost", entryRect);
    entry->upgradeTypeText = Label("Title", entryRect);
    entry->upgradeBonusText = Label("Bonus", entryRect);
    shop->SetActive(false);

    loading = GameObject::CreateUI("Loading Screen", root);

    GameObject* handObject = GameObject::Create("Hand");
    handObject->SetActive(false);
    handSprite = GameObject::Create("Sprite", handObject->transform())->AddComponent<SpriteRenderer>();
    hand = handObject->AddComponent<TutorialHand>();
    hand->spriteView = handSprite;
    hand->tapCurve = AnimationCurve::Linear(0, 0, 1, 1);
    handObject->SetActive(true);

    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    tutorial->startButton = start;
    tutorial->upgradeButton = upgrade;
    tutorial->tutorialUpgradeButton = entry;
    tutorial->loadingScreen = loading;
  }

  bool HandShown() const { return handSprite->gameObject()->activeInHierarchy(); }
  Vector3 HandAt() const { return hand->transform()->position(); }
  float HandRotation() const { return hand->transform()->rotation(); }
  // Where the hand points: the button's world position and a share of its size in world units.
  static Vector3 Beside(const Component* button, float x, float y) {
    Vector3 at = button->transform()->position();
    return {at.x + x, at.y + y, at.z};
  }
  // A press through the event system and whether it reached the button's listeners.
  bool Presses(Vector2 at, const int& clicks) {
    int before = clicks;
    Tap(at);
    return clicks > before;
  }

  testing_support::HeadlessServices services;
  int sceneIndex = -1;
  QMButton* start = nullptr;
  QMButton* upgrade = nullptr;
  QMButton* settings = nullptr;
  UpgradeButton* entry = nullptr;
  GameObject* shop = nullptr;
  GameObject* loading = nullptr;
  TutorialHand* hand = nullptr;
  SpriteRenderer* handSprite = nullptr;
  int starts = 0, upgrades = 0, settingsPresses = 0;
};

TEST_F(TutorialManagerTest, WithBothFlagsSetNothingIsLockedAndNoHandShows) {
  PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
  PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
  PlayerDataHandler::SetGold(30);
  Load();
  Frames(5);
  LiftLoadingScreen();
  Frames(5);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(start->IsLocked());
  EXPECT_EQ(PlayerDataHandler::Gold(), 30);
  EXPECT_TRUE(Presses(kSettingsAt, settingsPresses));
  EXPECT_TRUE(Presses(kUpgradeAt, upgrades));
}

TEST_F(TutorialManagerTest, WithOnlyTheShopsFlagSetTheFirstPlayTutorialRunsAndNothingFollowsTheWin) {
  PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
  PlayerDataHandler::SetGold(5);
  Load();
  LiftLoadingScreen();
  Frame();
  EXPECT_TRUE(HandShown());
  EXPECT_FALSE(Presses(kUpgradeAt, upgrades));
  EXPECT_TRUE(Presses(kStartAt, starts));
  PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
  Frame();  // the win is seen under the end screen, before continue reloads
  EXPECT_FALSE(settings->IsLocked());
  Load();
  LiftLoadingScreen();
  Frames(5);
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(PlayerDataHandler::Gold(), 5);
  EXPECT_TRUE(Presses(kUpgradeAt, upgrades));
}

TEST_F(TutorialManagerTest, TheFirstPlayTutorialLetsOnlyTheStartButtonBePressedUntilARunIsWon) {
  PlayerDataHandler::SetDifficulty(2.3f);
  Load();
  // Behind the loading screen nothing begins.
  Frames(3);
  EXPECT_NEAR(PlayerDataHandler::Difficulty(), 2.3f, 1e-6f);
  EXPECT_FALSE(settings->IsLocked());
  LiftLoadingScreen();
  EXPECT_EQ(PlayerDataHandler::Difficulty(), 1.0f);
  EXPECT_FALSE(start->interactable()) << "the start button is unlocked a frame after the lock-all";
  Frame();
  EXPECT_TRUE(start->interactable());
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(HandRotation(), 180.0f);
  // Up and to the left: -w/400 and h/400 of the 300 x 120 image.
  Vector3 expected = Beside(start, -300.0f / 400.0f, 120.0f / 400.0f);
  EXPECT_NEAR(HandAt().x, expected.x, 1e-5f);
  EXPECT_NEAR(HandAt().y, expected.y, 1e-5f);

  EXPECT_FALSE(Presses(kSettingsAt, settingsPresses));
  EXPECT_FALSE(Presses(kUpgradeAt, upgrades));
  EXPECT_TRUE(HandShown());
  EXPECT_TRUE(Presses(kStartAt, starts));
  EXPECT_FALSE(HandShown());

  // During the run everything stays locked; the win is seen also while the game is paused.
  Frames(30);
  EXPECT_TRUE(settings->IsLocked());
  EXPECT_FALSE(Presses(kSettingsAt, settingsPresses));
  Time::SetTimeScale(0);
  PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
  Frame();
  EXPECT_FALSE(settings->IsLocked());
  EXPECT_TRUE(Presses(kSettingsAt, settingsPresses));
  Time::SetTimeScale(1);

  // The first-upgrade tutorial waits for the upgrade button, which the start button hid.
  PlayerDataHandler::SetGold(0);
  Frames(30);
  EXPECT_EQ(PlayerDataHandler::Gold(), 0);
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(PlayerDataHandler::IsFirstUpgradeTutorialDone());
}

TEST_F(TutorialManagerTest, ALostTutorialRunReplaysTheFirstPlayTutorialWithTheButtonsLocked) {
  Load();
  LiftLoadingScreen();
  Frame();
  ASSERT_TRUE(Presses(kStartAt, starts));
  // The run is lost and lowers the difficulty; continue reloads the scene, the flag unset.
  PlayerDataHandler::SetDifficulty(0.9f);
  Load();
  EXPECT_FALSE(start->interactable()) << "the lock-all outlives the reload";
  EXPECT_FALSE(settings->interactable());
  EXPECT_FALSE(upgrade->interactable());
  LiftLoadingScreen();
  Frame();
  EXPECT_EQ(PlayerDataHandler::Difficulty(), 1.0f);
  EXPECT_TRUE(start->interactable());
  EXPECT_FALSE(settings->interactable());
  EXPECT_TRUE(HandShown());
  EXPECT_FALSE(Presses(kUpgradeAt, upgrades));
  EXPECT_TRUE(Presses(kStartAt, starts));
}

struct TopUpCase {
  const char* name;
  int gold;
  int goldShown;  // when the hand first points
  int goldLeft;   // after the purchase
};

class TopUpTable : public TutorialManagerTest, public testing::WithParamInterface<TopUpCase> {};

TEST_P(TopUpTable, TheFirstUpgradeTutorialLeadsThroughTheShopToOnePurchase) {
  const TopUpCase& c = GetParam();
  PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
  PlayerDataHandler::SetGold(c.gold);
  Load();
  LiftLoadingScreen();
  EXPECT_EQ(PlayerDataHandler::Gold(), c.goldShown);
  Frame();
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(HandRotation(), 180.0f);
  Vector3 expected = Beside(upgrade, -3.0f * 300.0f / 400.0f, 120.0f / 400.0f);
  EXPECT_NEAR(HandAt().x, expected.x, 1e-5f);
  EXPECT_NEAR(HandAt().y, expected.y, 1e-5f);
  EXPECT_FALSE(Presses(kStartAt, starts));
  EXPECT_FALSE(Presses(kSettingsAt, settingsPresses));

  // The press opens the shop; its entry starts in that frame, under the lock-all, and the
  // tutorial's unlock after it is the last word: in the same frame the entry can be pressed.
  ASSERT_TRUE(Presses(kUpgradeAt, upgrades));
  ASSERT_TRUE(shop->activeSelf());
  EXPECT_FALSE(entry->Button()->IsLocked());
  EXPECT_TRUE(entry->Button()->interactable());
  EXPECT_FALSE(HandShown()) << "a frame passes before the hand moves to the entry";
  Frame();
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(HandRotation(), 0.0f);
  expected = Beside(entry->Button(), -400.0f / 400.0f, 0.0f);
  EXPECT_NEAR(HandAt().x, expected.x, 1e-5f);
  EXPECT_NEAR(HandAt().y, expected.y, 1e-5f);
  EXPECT_FALSE(PlayerDataHandler::IsFirstUpgradeTutorialDone());

  Tap(kEntryAt);
  EXPECT_EQ(PlayerDataHandler::AntCountLevel(), 1);
  EXPECT_EQ(PlayerDataHandler::Gold(), c.goldLeft);
  EXPECT_TRUE(PlayerDataHandler::IsFirstUpgradeTutorialDone());
  EXPECT_FALSE(HandShown());
  EXPECT_TRUE(shop->activeSelf()) << "the shop stays open";
  EXPECT_FALSE(start->IsLocked());
  EXPECT_FALSE(settings->IsLocked());
  EXPECT_TRUE(Presses(kSettingsAt, settingsPresses));
}

INSTANTIATE_TEST_SUITE_P(Gold, TopUpTable,
                         testing::Values(TopUpCase{"ShortIsToppedUpToThePrice", 30, kPrice, 0},
                                         TopUpCase{"EnoughGetsNothing", 150, 150, 50}),
                         [](const testing::TestParamInfo<TopUpCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialManagerTest, TheFirstUpgradeTutorialRunsAtEveryLoadUntilThePurchase) {
  PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
  Load();
  LiftLoadingScreen();
  Frame();
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(PlayerDataHandler::Gold(), kPrice);
  // Left before the purchase, by a reload.
  PlayerDataHandler::SetGold(10);
  Load();
  LiftLoadingScreen();
  Frame();
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(PlayerDataHandler::Gold(), kPrice);
  EXPECT_TRUE(upgrade->interactable());
  EXPECT_FALSE(start->interactable());
}

}  // namespace
