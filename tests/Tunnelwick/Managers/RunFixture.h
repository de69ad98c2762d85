/*
 * Puts a whole run on a headless engine so that a test can drive it frame by frame. The fixture's
 * constructor installs the engine services, fills the default stages and registers the scene
 * builder, but builds nothing yet. A test changes the stages or tables and writes its saved keys,
 * then Load makes the scene from them and Start begins the run. From there the helpers move waves,
 * wait for the boss and strike it, and the recorded SDK calls and sounds are read back. The free
 * functions above the class return prefabs as closures, so objects come into being when a prefab
 * is built and not when it is described.
 */
#pragma once
// One load of a game scene for the run tests, built in code from the saved keys the test writes
// first: the camera rig with its manager (a 1080 x 1920 screen, half-height 9.6 at y 0, so the band
// runs from -9.6 to 9.6), the screen manager, the joystick, the configuration with its tables and
// sounds, the main screen with its stage title, progress bar, settings pop-up, auto-feed and end
// screen, the tutorial manager with the tutorial stage, and the run manager with its stages,
// templates, trail and spawn point (0, 3, 0).
//
// The player colony template starts no ants, so its Center stays on its object, which nothing
// moves; the camera therefore never moves either. A wave's end line is brought to the colony by
// moving the wave.
#include <memory>
#include <string>
#include <vector>

#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"
#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/ColonySystem/WayDrawer.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Elements/Checkpoint.h"
#include "Tunnelwick/Scripts/Level/Stage.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "Tunnelwick/Scripts/Managers/CameraManager.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/TutorialManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/AntSpawner.h"
#include "Tunnelwick/Scripts/UI/EndGameController.h"
#include "Tunnelwick/Scripts/UI/Reward.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "Tunnelwick/Scripts/UI/StageProgressBar.h"
#include "Tunnelwick/Scripts/UI/StageProgressCheckpoint.h"
#include "engine/animation/Animator.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "tests/Tunnelwick/ColonySystem/ColonyFixture.h"
#include "tests/Tunnelwick/TunnelwickFixture.h"

namespace run_test {

using engine::GameObject;
using engine::Prefab;
using engine::Vector3;
using Tunnelwick::ColonySystem::EnemyColony;
using Tunnelwick::ColonySystem::PlayerColony;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Elements::Checkpoint;
using Tunnelwick::Level::Stage;
using Tunnelwick::Level::Wave;
using Tunnelwick::Managers::CameraManager;
using Tunnelwick::Managers::ConfigManager;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::TutorialManager;
using Tunnelwick::Managers::UIManager;
using Tunnelwick::TuningData::UpgradeBranch;

// These bounds follow from the camera that Build sets up: rig at y 0, orthographic size 9.6. The
// size is written there as a literal, so a change to one has to be made in both places.
constexpr float kBottomY = -9.6f;
constexpr float kTopY = 9.6f;
const Vector3 kSpawn{0.0f, 3.0f, 0.0f};
constexpr float kStartY = 1.5f;
constexpr float kEndY = -12.0f;
// The two ids must differ, because SoundsWithID tells step requests from checkpoint requests by
// nothing else.
constexpr int kStepSoundID = 5;
constexpr int kCheckpointSoundID = 7;

// With no seek or avoid force the ants are not steered about, so positions stay predictable from
// frame to frame. Designated initialisers must follow the order in which AntTuning declares its
// fields.
const colony_test::AntTuning kStill{.seekForce = 0.0f, .avoidForce = 0.0f, .animated = false, .walkEffect = false};

// A colony object with its label, as the game's colony templates hold one.
template <typename T>
T* MakeColonyObject(const std::string& name, engine::Transform* parent, int ants) {
  // T has to offer the three setters used below. A null parent makes a top-level object, as the
  // boss and player templates need; a wave passes its own root so that its enemies travel with it.
  GameObject* go = GameObject::Create(name, parent);
  auto* colony = go->AddComponent<T>();
  colony->SetInitialAntCount(ants);
  colony->SetAntReference(colony_test::AntPrefab(kStill));
  auto* label = GameObject::Create("Power", go->transform());
  auto* indicator = label->AddComponent<Tunnelwick::ColonySystem::ColonyPowerIndicator>();
  // The text mesh sits on the label object itself, and the indicator gets it before the colony
  // gets the indicator.
  indicator->power = label->AddComponent<engine::TextMesh>();
  colony->SetPowerIndicator(indicator);
  return colony;
}

// A wave template; each enemy starts `enemyAnts` ants 5 units below the start line and never
// notices the player.
inline Prefab WaveTemplate(const std::string& name, int enemies = 0, int enemyAnts = 3) {
  // The name and counts are captured by value, since the closure can run long after this call has
  // returned and its parameters are gone.
  return Prefab(name, [name, enemies, enemyAnts] {
    GameObject* root = GameObject::Create(name);
    auto* wave = root->AddComponent<Wave>();
    wave->StartY = kStartY;
    wave->EndY = kEndY;
    for (int i = 0; i < enemies; ++i) {
      auto* enemy = MakeColonyObject<EnemyColony>("Enemy", root->transform(), enemyAnts);
      // The position is local to the wave. Enemy i stands at x = i and y = 1.5 - 5 = -3.5, so
      // three enemies are at x 0, 1 and 2 in the order in which they enter the wave's list.
      enemy->transform()->SetLocalPosition({static_cast<float>(i), kStartY - 5.0f, 0.0f});
      enemy->noticeRadius = 0.5f;
      enemy->SetSpeed(0.0f);
      wave->enemies.push_back(enemy);
    }
    return root;
  });
}

// The boss starts one ant, so that a test can strike it down.
inline Prefab BossTemplate() {
  // Unlike a wave's enemies the boss has no parent here, and the prefab's root is the colony's own
  // object.
  return Prefab("Boss", [] {
    auto* boss = MakeColonyObject<EnemyColony>("Boss", nullptr, 1);
    boss->noticeRadius = 0.5f;
    boss->SetSpeed(0.0f);
    return boss->gameObject();
  });
}

// Waves keep the order of the names and carry no enemies, since WaveTemplate is called with its
// default count of 0. An empty list gives a stage with nothing but its boss.
inline Stage MakeStage(const std::vector<std::string>& waveNames) {
  Stage stage;
  for (const std::string& name : waveNames) stage.Waves.push_back(WaveTemplate(name));
  stage.Boss = BossTemplate();
  return stage;
}

inline Prefab CheckpointTemplate() {
  return Prefab("Checkpoint", [] {
    GameObject* root = GameObject::Create("Checkpoint");
    auto* checkpoint = root->AddComponent<Checkpoint>();
    checkpoint->alertIcon = GameObject::Create("Alert", root->transform())->AddComponent<engine::SpriteRenderer>();
    return root;
  });
}

inline Prefab PlayerColonyTemplate() {
  return Prefab("PlayerColony", [] {
    auto* colony = MakeColonyObject<PlayerColony>("PlayerColony", nullptr, 0);
    auto* body = colony->gameObject()->AddComponent<engine::Rigidbody2D>();
    // Gravity would pull the body down and take the colony's centre with it, which would upset the
    // end-line sums in BringEndLine.
    body->SetGravityScale(0.0f);
    colony->SetPhysicsBody(body);
    return colony->gameObject();
  });
}

inline Prefab TileTemplate() {
  return Prefab("Tile", [] {
    GameObject* root = GameObject::Create("Tile");
    auto sprite = std::make_shared<engine::Sprite>();
    // At 100 pixels per unit the tile measures 10.8 x 10 world units. The view is 19.2 high and
    // 19.2 x 1080 / 1920 = 10.8 wide, so one tile fills the width but two are needed to cover the
    // height.
    sprite->rect = {0, 0, 1080, 1000};
    sprite->pixelsPerUnit = 100.0f;
    root->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
    return root;
  });
}

// Turns each value into an upgrade with the price 10: {1, 2, 4} becomes {10, 1}, {10, 2}, {10, 4}.
// The default upgrade has the value 1 whatever list is passed, and an empty list leaves the
// default alone.
inline std::shared_ptr<UpgradeBranch> Branch(std::vector<float> values) {
  auto branch = std::make_shared<UpgradeBranch>();
  for (float v : values) branch->Upgrades.push_back({10, v});
  branch->DefaultUpgrade = {10, 1.0f};
  return branch;
}

class RunFixture : public testing_support::TunnelwickFixture {
 protected:
  // An in-memory store starts without saved keys and ends with the fixture, so tests cannot see
  // each other's progress. Passing a store to the other constructor allows progress to outlast one
  // fixture.
  RunFixture() : RunFixture(engine::SqliteKeyValueStore::OpenInMemory()) {}
  // The saved keys in a store of the test's choosing, a file say.
  explicit RunFixture(std::unique_ptr<engine::KeyValueStore> store) : TunnelwickFixture(std::move(store)) {
    engine().Install(std::make_unique<engine::Display>(engine::Vector2Int{1080, 1920}));
    engine().Install(std::make_unique<engine::InputSystem>());
    engine().Install(std::make_unique<engine::EventSystem>());
    engine().Install(std::make_unique<engine::TweenSystem>());
    // No wave name occurs twice across the stages, so a name alone shows which stage a wave came
    // from. The stages differ in length (3, 2 and 4 waves), so a count taken from the wrong stage
    // shows up as well.
    tutorialStage = MakeStage({"T1", "T2", "T3"});
    stages = {MakeStage({"A1", "A2", "A3"}), MakeStage({"B1", "B2"}), MakeStage({"C1", "C2", "C3", "C4"})};
    // Registers the builder without running it, which leaves a test time to change the public
    // fields first. The closure holds this fixture's address, so the scene must not be loaded
    // after the fixture is gone.
    _scene = engine::SceneManager::AddScene("Game", [this](engine::Scene&) { Build(); });
  }

  // Loads (or reloads) the scene and runs its first frame: every start step.
  void Load() {
    // Build assigns the scene pointers anew at each load. A test that copied one of them, or a
    // wave or boss, has to fetch it again after a reload.
    engine::SceneManager::LoadScene(_scene);
    Frame();
  }

  // The start button's last step, then a frame.
  void Start() {
    // Calls the run manager directly, so no press or button state is involved. Load must come
    // first, as the manager pointer is null until then.
    game->StartGame();
    Frame();
  }

  void Save(int stage, int wave, int waveIndex = -1, bool tutorialDone = true) {
    // All three keys are written on each call, so left-out arguments overwrite earlier values:
    // Save(1, 0) after Save(1, 0, 2) puts the progression wave back to -1. Other keys, such as
    // gold, are left alone.
    PlayerDataHandler::SetProgression({stage, wave});
    PlayerDataHandler::SetProgressionWave(waveIndex);
    PlayerDataHandler::SetIsFirstPlayTutorialDone(tutorialDone);
  }

  float CenterY() const { return game->PlayerColony()->Center().y; }
  static float WaveY(const Wave* wave) { return wave->transform()->position().y; }
  // Turns the wave's local end offset into a world height: a wave at y 15 with EndY -12 has its
  // end line at 3.
  static float EndLine(const Wave* wave) { return WaveY(wave) + wave->EndY; }
  // Moves the current wave so that its end line lies `above` units above the colony's centre
  // (negative: below it, not yet reached), then runs a frame.
  void BringEndLine(float above = 0.0f) {
    Wave* wave = game->CurrentWave();
    Vector3 p = wave->transform()->position();
    // Solves EndLine = centre + above for the wave's height. With the centre at 3 and EndY at -12,
    // above 0 puts the wave at 3 + 12 = 15 and its end line at 3; above -1 puts them at 14 and 2.
    // A current wave must exist, and x and z are kept.
    wave->transform()->SetPosition({p.x, CenterY() - wave->EndY + above, p.z});
    Frame();
  }
  // A blow that wipes the boss; the wipe and its event follow in the next frame.
  void StrikeBoss() {
    EnemyColony* boss = game->CurrentBoss();
    // A failed assertion leaves this helper but not the calling test, which goes on to its next
    // line.
    ASSERT_NE(boss, nullptr);
    ASSERT_GE(boss->Ants().Count(), 1u) << "the boss has not started its ant yet";
    // The boss template starts a single ant, so one blow at the first item is enough. Call
    // AwaitBoss before this, because the list is empty until the ant has started.
    boss->TakeDamage(boss->Ants().items()[0].Get(), 100.0f);
  }
  // Frames until the boss has its ant.
  void AwaitBoss() {
    // Gives up quietly after five frames, or at once when there is no boss; the assertions in
    // StrikeBoss then report what was absent. The boss is fetched anew on each pass because a
    // frame may change it.
    for (int i = 0; i < 5 && game->CurrentBoss() && game->CurrentBoss()->Ants().Count() == 0; ++i) Frame();
  }

  const engine::SdkCallLog& Calls() const { return *services.sdkCalls; }
  std::size_t CallCount(const std::string& call) const {
    std::size_t n = 0;
    // The comparison binds before the addition, so each exact match adds 1 and repeats are
    // counted.
    for (const auto& c : Calls()) n += c == call;
    return n;
  }
  std::vector<engine::RecordingAudioDevice::Request> SoundsWithID(int id) const {
    // Returns copies in the order of the requests, so the result stays as it is when later frames
    // play more sounds.
    std::vector<engine::RecordingAudioDevice::Request> out;
    for (const auto& r : services.audio->requests())
      if (r.options.id == id) out.push_back(r);
    return out;
  }
  // Keeps order and duplicates, so the result can be compared directly with a list such as {"A1",
  // "A2", "A3"}.
  static std::vector<std::string> Names(const std::vector<Prefab>& prefabs) {
    std::vector<std::string> names;
    for (const Prefab& p : prefabs) names.push_back(p.name());
    return names;
  }

  // Set before Load.
  Stage tutorialStage;
  std::vector<Stage> stages;
  // These tables are handed to the configuration during Build, so a test that wants others
  // replaces the pointer before Load.
  std::shared_ptr<UpgradeBranch> mealProduction = Branch({1.0f, 2.0f, 4.0f});
  std::shared_ptr<UpgradeBranch> goldMultiplier = Branch({0.0f, 0.5f, 1.5f});
  std::shared_ptr<UpgradeBranch> mealMultiplier = Branch({0.0f, 1.0f, 3.0f});

  // Of the loaded scene.
  GameManager* game = nullptr;
  CameraManager* camera = nullptr;
  UIManager* ui = nullptr;
  Quillmere::QMJoystick::Joystick* stick = nullptr;
  GameObject* topBackground = nullptr;
  engine::Transform* spawnPoint = nullptr;
  Tunnelwick::ColonySystem::WayDrawer* trail = nullptr;

 private:
  // Runs inside the scene load and reads the fields as the test left them. Components may be added
  // before the fields they use are set, because their creation steps wait until the whole scene
  // stands.
  void Build() {
    GameObject* rig = GameObject::Create("CameraRig");
    rig->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    camera = rig->AddComponent<CameraManager>();
    auto* view = rig->AddComponent<engine::Camera>();
    // The screen is 1920 pixels high and the view 2 x 9.6 = 19.2 units, which makes 100 pixels to
    // the unit, the same scale as the background tile.
    view->SetOrthographicSize(9.6f);
    GameObject::Create("Screen")->AddComponent<Quillmere::QMScreenManager::ScreenManager>()->SetMainCamera(view);
    camera->backgroundParent = GameObject::Create("Background")->transform();
    camera->backgroundRef = TileTemplate();

    GameObject* stickObject = GameObject::Create("Joystick");
    stick = stickObject->AddComponent<Quillmere::QMJoystick::Joystick>();
    stick->referenceRadius = 150.0f;
    stick->head = GameObject::Create("head", stickObject->transform())->transform();
    stick->center = GameObject::Create("center", stickObject->transform())->transform();
    GameObject::Create("JoystickManager")->AddComponent<Quillmere::QMJoystick::JoystickManager>()->SetJoystick(stick);

    auto* config = GameObject::Create("Config")->AddComponent<ConfigManager>();
    auto production = std::make_shared<Tunnelwick::TuningData::ProductionConfig>();
    production->productionDictionary.Add(0, 10);
    config->SetProductionConfig(production);
    config->SetAntCountUpgrades(Branch({0.0f, 0.0f}));
    config->SetMealProductionUpgrades(mealProduction);
    config->SetGoldMultiplierUpgrades(goldMultiplier);
    config->SetMealMultiplierUpgrades(mealMultiplier);
    // Builds a clip whose path follows from its name: clip("step") has the path /sounds/step.wav.
    // Distinct names let a recorded request be traced back to its field.
    auto clip = [](const char* name) { return engine::AudioClip{name, std::string("/sounds/") + name + ".wav"}; };
    config->popupSound = clip("popup");
    config->upgradeButtonSound = clip("upgrade");
    // With a single entry in the list, any choice among the mine sounds comes out as this clip.
    config->mineSounds = {clip("mine")};
    config->impactSound = clip("impact");
    config->stepSound = clip("step");
    config->stepSoundID = kStepSoundID;
    config->eatSound = clip("eat");
    config->checkpointSound = clip("checkpoint");
    config->checkpointSoundID = kCheckpointSoundID;

    BuildScreen();

    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    tutorial->SetTutorialStage(tutorialStage);
    // A loading screen that never goes: the tutorials never begin, and these tests drive the run.
    tutorial->loadingScreen = GameObject::Create("Loading Screen");

    topBackground = GameObject::Create("TopBackground");
    spawnPoint = GameObject::Create("SpawnPoint")->transform();
    spawnPoint->SetPosition(kSpawn);
    GameObject* trailObject = GameObject::Create("Trail");
    trail = trailObject->AddComponent<Tunnelwick::ColonySystem::WayDrawer>();
    trail->lineView = trailObject->AddComponent<engine::LineRenderer>();
    // Creation steps run once the whole scene is built, so the run manager's finds its fields set.
    game = GameObject::Create("Game")->AddComponent<GameManager>();
    // The run manager receives the stages as they are at this load; a later change to the
    // fixture's list takes effect at the next one.
    game->stages = stages;
    game->topBackground = topBackground;
    game->checkpointRef = CheckpointTemplate();
    game->playerColonyRef = PlayerColonyTemplate();
    game->SetWayDrawer(trail);
    game->SetPlayerSpawnPoint(spawnPoint);
  }

  // Fills in the screen manager's references. The visible elements hang under the canvas, while
  // the manager itself sits on an ordinary object outside it.
  void BuildScreen() {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Transform* root = canvas->transform();
    ui = GameObject::Create("UI")->AddComponent<UIManager>();
    // Captures the canvas transform by value and hangs each button directly under it, with image
    // and button on one object.
    auto button = [root](const char* name) {
      GameObject* go = GameObject::CreateUI(name, root);
      go->AddComponent<engine::Image>();
      return go->AddComponent<UIManager::QMButton>();
    };
    ui->startButton = button("Start");
    ui->upgradeButton = button("Upgrade");
    ui->settingsButton = button("Settings");
    ui->footerObject = GameObject::CreateUI("Footer", root);
    ui->gameScreen = GameObject::CreateUI("GameScreen", root);
    ui->upgradeScreen = GameObject::CreateUI("UpgradeScreen", root);
    // Hidden from the start, so that the game screen and the upgrade screen are not both up when
    // the run begins.
    ui->upgradeScreen->SetActive(false);
    ui->stageText = GameObject::CreateUI("StageText", root)->AddComponent<engine::Text>();
    ui->goldText = GameObject::CreateUI("GoldText", root)->AddComponent<engine::Text>();
    ui->topGoldIcon = GameObject::CreateUI("GoldIcon", root)->transform();
    ui->bottomFoodIcon = GameObject::CreateUI("FoodIcon", root)->transform();
    ui->settingsController = GameObject::CreateUI("Settings", root)->AddComponent<Tunnelwick::UI::SettingsController>();

    GameObject* barObject = GameObject::CreateUI("StageBar", root);
    auto* bar = barObject->AddComponent<Tunnelwick::UI::StageProgressBar>();
    GameObject* fill = GameObject::CreateUI("Fill", barObject->transform());
    fill->AddComponent<engine::Image>();
    // The progress bar component belongs to the fill child, while the background image is on the
    // bar object itself.
    bar->progressBar = fill->AddComponent<engine::ProgressBar>();
    bar->background = barObject->AddComponent<engine::Image>();
    bar->checkpointRef = Prefab("Marker", [] {
      GameObject* marker = GameObject::CreateUI("Marker");
      auto* checkpoint = marker->AddComponent<Tunnelwick::UI::StageProgressCheckpoint>();
      checkpoint->image = marker->AddComponent<engine::Image>();
      // Three separate sprite objects, so a test can tell a marker's state by comparing its
      // image's sprite with these pointers. They are made inside the closure, so each marker has
      // its own set and must be compared with its own fields, not with another marker's.
      checkpoint->defaultSprite = std::make_shared<engine::Sprite>();
      checkpoint->activeSprite = std::make_shared<engine::Sprite>();
      checkpoint->bossSprite = std::make_shared<engine::Sprite>();
      checkpoint->completeMark = GameObject::CreateUI("Tick", marker->transform());
      return marker;
    });
    ui->stageProgressBar = bar;

    GameObject* feed = GameObject::CreateUI("AntSpawner", root);
    auto* spawner = feed->AddComponent<Tunnelwick::UI::AntSpawner>();
    auto progress = [feed](const char* name) {
      GameObject* go = GameObject::CreateUI(name, feed->transform());
      go->AddComponent<engine::Image>();
      return go->AddComponent<engine::ProgressBar>();
    };
    spawner->antCountProgressBar = progress("Countdown");
    spawner->antFoodProgressBar = progress("Food");
    spawner->antFoodText = GameObject::CreateUI("FoodText", feed->transform())->AddComponent<engine::Text>();
    ui->antSpawner = spawner;

    GameObject* end = GameObject::CreateUI("EndGame", root);
    auto* endGame = end->AddComponent<Tunnelwick::UI::EndGameController>();
    endGame->victoryRibbon = GameObject::CreateUI("Ribbon", end->transform())->AddComponent<engine::Image>();
    // The two ribbon sprites are empty but distinct objects; their addresses are enough to tell a
    // victory from a defeat.
    endGame->victoryRibbonSprite = std::make_shared<engine::Sprite>();
    endGame->defeatRibbonSprite = std::make_shared<engine::Sprite>();
    endGame->rewardsParent = GameObject::CreateUI("Rewards", end->transform())->transform();
    endGame->rewardTemplate = Prefab("Reward", [] {
      GameObject* line = GameObject::CreateUI("Reward");
      auto* reward = line->AddComponent<Tunnelwick::UI::Reward>();
      reward->rewardImage = GameObject::CreateUI("Icon", line->transform())->AddComponent<engine::Image>();
      reward->rewardAmount = GameObject::CreateUI("Amount", line->transform())->AddComponent<engine::Text>();
      return line;
    });
    GameObject* next = GameObject::CreateUI("Continue", end->transform());
    next->AddComponent<engine::Image>();
    endGame->continueButton = next->AddComponent<engine::Button>();
    // The animator is given no animation here, so tests can rely on its presence but not on
    // anything it would play.
    endGame->endGameAnimation = end->AddComponent<engine::Animator>();
    endGame->victoryText = GameObject::CreateUI("Title", end->transform())->AddComponent<engine::Text>();
    endGame->confettiParticle =
        GameObject::CreateUI("Confetti", end->transform())->AddComponent<engine::ParticleSystem>();
    // Handed over last, when the controller's references are filled in.
    ui->endGameController = endGame;
  }

  // Stays -1 until the constructor has registered the scene; Load passes the index to the scene
  // manager.
  int _scene = -1;
};

}  // namespace run_test
