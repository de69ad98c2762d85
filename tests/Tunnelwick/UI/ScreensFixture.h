#pragma once
// The game scene's screens, built in code as a registered scene: the main screen with its three
// buttons, the gold counter and the stage title, the upgrade shop, the settings pop-up, the stage
// progress bar, the auto-feed with its bars, and the end screen; beside them the configuration,
// the run manager and the player colony's template.
//
// The run manager is registered but its object is switched off after every load, so its own start
// step never runs: these tests drive the screens alone and set its run values by hand.
#include <memory>
#include <string>

#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/AntSpawner.h"
#include "Tunnelwick/Scripts/UI/EndGameController.h"
#include "Tunnelwick/Scripts/UI/Reward.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "Tunnelwick/Scripts/UI/StageProgressBar.h"
#include "Tunnelwick/Scripts/UI/StageProgressCheckpoint.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "support/HeadlessServices.h"
#include "tests/Tunnelwick/ColonySystem/ColonyFixture.h"
#include "tests/engine/ui/UIFixture.h"

namespace screens_test {

using QMButton = Quillmere::QMHelpers::Component::UI::QMButton::QMButton;
using Tunnelwick::Managers::ConfigManager;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::UIManager;
using Tunnelwick::UI::AntSpawner;
using Tunnelwick::UI::EndGameController;
using Tunnelwick::UI::Reward;
using Tunnelwick::UI::SettingsController;
using Tunnelwick::UI::StageProgressBar;
using Tunnelwick::UI::StageProgressCheckpoint;

// A player colony whose movement the test decides through its body's velocity; it faces down
// from its construction, so that a body at rest reads as standing.
class TestColony : public Tunnelwick::ColonySystem::PlayerColony {
 public:
  void SetMoving(bool moving) { PhysicsBody()->SetVelocity(moving ? engine::Vector2{0.0f, -1.0f} : engine::Vector2{}); }
};

// Two clicks of one button inside one frame's per-frame step, as two fingers lifted together
// would give them, without the event system's own filtering of a button hidden by the first.
class DoubleClick : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> button;

 protected:
  void Update() override {
    button->onClick.Invoke();
    button->onClick.Invoke();
    engine::Destroy(gameObject());
  }
};

inline std::shared_ptr<const engine::Sprite> MakeSprite(const std::string& name, float width = 40.0f,
                                                        float height = 40.0f) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  sprite->texture = "Sprites/" + name + ".png";
  sprite->rect = {0.0f, 0.0f, width, height};
  return sprite;
}

// Far above any meal count of a test: no ant ever hatches.
constexpr int kMealsPerAnt = 1000;

class ScreensFixture : public testing_support::UIFixture {
 public:
  // Where the buttons sit, from the screen's centre.
  static constexpr engine::Vector2 kStartAt{0.0f, -300.0f};
  static constexpr engine::Vector2 kUpgradeAt{0.0f, -500.0f};
  static constexpr engine::Vector2 kSettingsAt{400.0f, 800.0f};
  static constexpr engine::Vector2 kContinueAt{0.0f, -700.0f};

 protected:
  void SetUp() override {
    sceneIndex = engine::SceneManager::AddScene("game", [this](engine::Scene&) { Build(); });
    engine::SceneManager::LoadScene(sceneIndex);
    Frame();
  }

  void TearDown() override {
    _loaded.Disconnect();
    UIFixture::TearDown();
  }

  // Down in one frame, up in the next: the click comes in the second.
  void Press(engine::Vector2 at) { Tap(at); }
  // Clicks `button` twice in the next frame.
  void ClickTwice(engine::Button* button) {
    engine::GameObject::Create("Double Click")->AddComponent<DoubleClick>()->button = button;
    Frame();
  }

  testing_support::HeadlessServices services;
  int sceneIndex = -1;
  int builds = 0;  // loads of the scene so far

  // The objects of the latest load.
  UIManager* ui = nullptr;
  GameManager* game = nullptr;
  ConfigManager* config = nullptr;
  TestColony* colony = nullptr;  // the template's colony, which the run manager names until a run
  AntSpawner* spawner = nullptr;
  EndGameController* endScreen = nullptr;
  StageProgressBar* progress = nullptr;
  engine::Button* continueButton = nullptr;
  engine::Animator* endAnimation = nullptr;
  engine::ParticleSystem* confetti = nullptr;
  engine::Image* ribbon = nullptr;
  engine::Text* title = nullptr;
  engine::Transform* rewards = nullptr;
  std::shared_ptr<const engine::Sprite> victorySprite = MakeSprite("VictoryRibbon");
  std::shared_ptr<const engine::Sprite> defeatSprite = MakeSprite("DefeatRibbon");
  int templateMeals = 0;  // the colony template's collectedFood at the next load

 private:
  engine::RectTransform* Panel(const std::string& name, engine::Transform* parent, bool active = true) {
    auto* rt = Element(name, {0, 0}, {0, 0}, parent, {0, 0}, {1, 1});
    rt->gameObject()->SetActive(active);
    return rt;
  }
  QMButton* MakeButton(const std::string& name, engine::Vector2 at, engine::Transform* parent) {
    return AddImage(name, at, {300, 120}, parent)->gameObject()->AddComponent<QMButton>();
  }
  engine::ProgressBar* MakeBar(const std::string& name, engine::Transform* parent) {
    auto* image = AddImage(name, {0, 600}, {60, 600}, parent);
    image->SetType(engine::Image::Type::Filled);
    image->SetRaycastTarget(false);
    return image->gameObject()->AddComponent<engine::ProgressBar>();
  }
  engine::Text* MakeText(const std::string& name, engine::Transform* parent) {
    return Element(name, {0, 0}, {300, 80}, parent)->gameObject()->AddComponent<engine::Text>();
  }

  void Build() {
    ++builds;
    camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(9.6f);
    camera->transform()->SetPosition(engine::Vector3{0, 0, -10});
    canvas = engine::GameObject::CreateUI("Canvas")->AddComponent<engine::Canvas>();

    config = engine::GameObject::Create("Config")->AddComponent<ConfigManager>();
    auto production = std::make_shared<Tunnelwick::TuningData::ProductionConfig>();
    production->productionDictionary.Add(0, kMealsPerAnt);
    config->SetProductionConfig(production);
    // The run reads the upgrade effects at its start; none bought.
    auto none = std::make_shared<Tunnelwick::TuningData::UpgradeBranch>();
    none->Upgrades.push_back({0, 0.0f});
    config->SetAntCountUpgrades(none);
    config->SetMealProductionUpgrades(none);
    config->SetGoldMultiplierUpgrades(none);
    config->SetMealMultiplierUpgrades(none);
    config->popupSound = engine::AudioClip{"popup", "/sounds/popup.wav"};
    config->popupSoundID = 9;

    game = engine::GameObject::Create("Game")->AddComponent<GameManager>();
    game->topBackground = engine::GameObject::Create("Top Background");
    game->SetPlayerSpawnPoint(engine::GameObject::Create("Spawn Point")->transform());
    const int meals = templateMeals;
    game->playerColonyRef = engine::Prefab("Player Colony", [meals] {
      auto* go = engine::GameObject::Create("Player Colony");
      auto* body = go->AddComponent<engine::Rigidbody2D>();
      body->SetGravityScale(0.0f);
      auto* c = go->AddComponent<TestColony>();
      c->SetPhysicsBody(body);
      c->SetAntReference(colony_test::AntPrefab());
      c->collectedFood = meals;
      return go;
    });
    colony = game->playerColonyRef.TemplateComponent<TestColony>();
    game->SetPlayerColony(colony);

    ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    engine::Transform* root = canvas->transform();
    ui->gameScreen = Panel("Game Screen", root)->gameObject();
    ui->upgradeScreen = Panel("Upgrade Screen", root, false)->gameObject();
    ui->footerObject = Panel("Footer", root)->gameObject();
    ui->stageText = MakeText("Stage", ui->gameScreen->transform());
    ui->goldText = MakeText("Gold", root);
    ui->startButton = MakeButton("Start", kStartAt, ui->gameScreen->transform());
    ui->upgradeButton = MakeButton("Upgrade", kUpgradeAt, ui->gameScreen->transform());
    ui->settingsButton = MakeButton("Settings", kSettingsAt, root);
    ui->settingsController = Panel("Settings", root)->gameObject()->AddComponent<SettingsController>();
    ui->topGoldIcon = Element("Gold Icon", {-400, 900}, {60, 60}, root);
    ui->bottomFoodIcon = Element("Food Icon", {-400, -900}, {60, 60}, root);

    // The progress bar and the auto-feed show only once a run starts.
    progress =
        Panel("Stage Progress", ui->gameScreen->transform(), false)->gameObject()->AddComponent<StageProgressBar>();
    progress->progressBar = MakeBar("Fill", progress->transform());
    progress->checkpointRef = CheckpointTemplate();
    ui->stageProgressBar = progress;

    spawner = Panel("Auto Feed", ui->gameScreen->transform(), false)->gameObject()->AddComponent<AntSpawner>();
    spawner->antCountProgressBar = MakeBar("Countdown", spawner->transform());
    spawner->antCountProgressBar->Set(0.5f);  // the routine's first step fills it
    spawner->antFoodProgressBar = MakeBar("Food", spawner->transform());
    spawner->antFoodProgressBar->Set(0.9f);
    spawner->antFoodText = MakeText("Food Text", spawner->transform());
    ui->antSpawner = spawner;

    // Last child of the canvas: drawn above the rest, hit first.
    auto* end = Panel("End Screen", root, false);
    endScreen = end->gameObject()->AddComponent<EndGameController>();
    ui->endGameController = endScreen;
    ribbon = AddImage("Ribbon", {0, 500}, {600, 150}, end);
    ribbon->SetRaycastTarget(false);
    endScreen->victoryRibbon = ribbon;
    endScreen->victoryRibbonSprite = victorySprite;
    endScreen->defeatRibbonSprite = defeatSprite;
    title = MakeText("Title", end);
    endScreen->victoryText = title;
    rewards = Element("Rewards", {0, 0}, {600, 200}, end);
    endScreen->rewardsParent = rewards;
    endScreen->rewardTemplate = engine::Prefab("Reward", [] {
      auto* go = engine::GameObject::CreateUI("Reward");
      auto* reward = go->AddComponent<Reward>();
      reward->rewardImage = go->AddComponent<engine::Image>();
      reward->rewardImage->SetRaycastTarget(false);
      reward->rewardAmount = engine::GameObject::CreateUI("Amount", go->transform())->AddComponent<engine::Text>();
      return go;
    });
    continueButton = AddImage("Continue", kContinueAt, {300, 120}, end)->gameObject()->AddComponent<engine::Button>();
    endScreen->continueButton = continueButton;
    endAnimation = end->gameObject()->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>("EndGame");
    controller->AddState("Show",
                         std::make_shared<engine::AnimationClip>(engine::AnimationClip{"show", 1.0f, false, {}}));
    controller->AddState("Hidden");
    endAnimation->SetRuntimeAnimatorController(controller);
    endAnimation->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    endScreen->endGameAnimation = endAnimation;
    confetti = engine::GameObject::CreateUI("Confetti", end)->AddComponent<engine::ParticleSystem>();
    confetti->SetPlayOnAwake(false);
    confetti->SetUseUnscaledTime(true);
    endScreen->confettiParticle = confetti;
  }

  engine::Prefab CheckpointTemplate() {
    auto normal = MakeSprite("Wave");
    auto passed = MakeSprite("WavePassed");
    auto boss = MakeSprite("Boss", 90.0f, 70.0f);
    return engine::Prefab("Marker", [normal, passed, boss] {
      auto* go = engine::GameObject::CreateUI("Marker");
      auto* marker = go->AddComponent<StageProgressCheckpoint>();
      marker->image = engine::GameObject::CreateUI("Image", go->transform())->AddComponent<engine::Image>();
      marker->image->SetSprite(normal);
      marker->defaultSprite = normal;
      marker->activeSprite = passed;
      marker->bossSprite = boss;
      marker->completeMark = engine::GameObject::CreateUI("Tick", go->transform());
      return go;
    });
  }

  engine::Connection _loaded;
};

}  // namespace screens_test
