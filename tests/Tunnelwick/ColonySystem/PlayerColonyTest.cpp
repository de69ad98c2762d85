/*
 * Runs a player colony in a headless engine and checks it frame by frame, from its start ants
 * through meals, losses, steering, aggression and trail to its wipe. The fixture's constructor
 * builds the view, stick, config and food bar; MakePlayer then instantiates the colony from a
 * prefab, and StartedPlayer also runs the frames its start needs. Tests act on the colony directly
 * or through queued finger input, advance time with Frame or Frames, and read back the body, ants,
 * food text, sounds and pulses. Tests that change the config or the saved level do so before the
 * colony is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ColonyFixture.h"
#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/ColonySystem/WayDrawer.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/CameraManager.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/AntSpawner.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "support/HeadlessServices.h"

using namespace colony_test;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using Quillmere::QMJoystick::Joystick;
using Quillmere::QMJoystick::JoystickManager;
using Quillmere::QMScreenManager::ScreenManager;
using Tunnelwick::ColonySystem::PlayerColony;
using Tunnelwick::ColonySystem::WayDrawer;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::CameraManager;
using Tunnelwick::Managers::ConfigManager;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::UIManager;
using Tunnelwick::TuningData::ProductionConfig;
using Tunnelwick::TuningData::UpgradeBranch;
using Tunnelwick::TuningData::UpgradeData;

namespace {

// Ants that never steer, so that a colony's Center is where the test puts its ants.
const AntTuning kStill{.seekForce = 0.0f, .avoidForce = 0.0f, .animated = false, .walkEffect = false};

// Tests fill this with designated initialisers, which C++ accepts only in declaration order, so
// swapping two fields can break the callers. The default speed of 2 is also built into kStep.
struct PlayerSetup {
  Vector3 position{0, -3, 0};
  int initialAntCount = 0;
  int antLimit = 10;
  float speed = 2.0f;
  float attackRadius = 1.0f;
};

// The game's template: a body that the joystick moves and gravity leaves alone, and the label.
engine::Prefab PlayerPrefab(PlayerSetup setup, engine::Prefab ant) {
  // The lambda holds copies of setup and ant, so the prefab can build colonies after this function
  // has returned.
  return engine::Prefab("PlayerColony", [setup, ant] {
    auto* go = GameObject::Create("PlayerColony");
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0.0f);
    auto* colony = go->AddComponent<PlayerColony>();
    colony->SetInitialAntCount(setup.initialAntCount);
    colony->SetAntLimit(setup.antLimit);
    colony->SetSpeed(setup.speed);
    colony->SetAttackRadius(setup.attackRadius);
    colony->SetPhysicsBody(body);
    colony->SetAntReference(ant);
    // The label is a child of the colony's transform and so moves along when a test moves the
    // colony; the trail test depends on that.
    auto* label = GameObject::Create("Power", go->transform());
    auto* indicator = label->AddComponent<ColonyPowerIndicator>();
    indicator->power = label->AddComponent<engine::TextMesh>();
    colony->SetPowerIndicator(indicator);
    return go;
  });
}

engine::Prefab TilePrefab() {
  return engine::Prefab("Tile", [] {
    GameObject* tile = GameObject::Create("Tile");
    auto sprite = std::make_shared<engine::Sprite>();
    // At 100 pixels per unit the tile is 10.8 by 10 units, exactly as wide as the view.
    sprite->rect = {0, 0, 1080, 1000};
    sprite->pixelsPerUnit = 100.0f;
    tile->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
    return tile;
  });
}

// Meals per new ant from each ant count on.
std::shared_ptr<ProductionConfig> Production(std::vector<std::pair<int, int>> thresholds) {
  auto config = std::make_shared<ProductionConfig>();
  // With {{0, 2}, {1, 4}} the first ant costs 2 meals, and once one ant is visible the next costs
  // 4.
  for (auto [count, meals] : thresholds) config->productionDictionary.Add(count, meals);
  return config;
}

// Levels 0..2 give 0, 3 and 8.5 ants; each level past them 1.5 more.
std::shared_ptr<UpgradeBranch> AntCountTable(int maxLevel = -1) {
  auto branch = std::make_shared<UpgradeBranch>();
  branch->name = "Ant Count";
  branch->Upgrades = {{0, 0.0f}, {50, 3.0f}, {100, 8.5f}};
  branch->DefaultUpgrade = {250, 1.5f};
  // With -1 a level past the rows still gets the default steps. With 2, level 2 already adds
  // nothing, although the rows hold an entry for it.
  branch->MaxLevel = maxLevel;
  return branch;
}

// A 1080 x 1920 screen showing 10.8 x 19.2 world units around the view, which starts at y 0:
// TopY is 9.6, the side limits are 4.86 from the middle. The stick's radius is 1.5 units.
class PlayerColonyTest : public ColonyFixture {
 protected:
  PlayerColonyTest() {
    engine().Install(std::make_unique<engine::Display>(engine::Vector2Int{1080, 1920}));
    input = &engine().Install(std::make_unique<engine::InputSystem>());
    GameObject* rig = GameObject::Create("CameraRig");
    rig->transform()->SetPosition({0, 0, -10});
    camera = rig->AddComponent<CameraManager>();
    auto* view = rig->AddComponent<engine::Camera>();
    // The orthographic size is half the height: 9.6 gives 19.2 units over 1920 pixels, so one unit
    // is 100 pixels, the scale that Pixels uses.
    view->SetOrthographicSize(9.6f);
    camera->backgroundRef = TilePrefab();
    camera->backgroundParent = GameObject::Create("Background")->transform();
    camera->SetLastBackgroundY(-1e6f);
    GameObject::Create("Screen")->AddComponent<ScreenManager>()->SetMainCamera(view);

    GameObject* stickObject = GameObject::Create("Joystick");
    stick = stickObject->AddComponent<Joystick>();
    // In pixels: 150 at 100 pixels per unit.
    stick->referenceRadius = 150.0f;
    stick->head = GameObject::Create("head", stickObject->transform())->transform();
    stick->center = GameObject::Create("center", stickObject->transform())->transform();
    GameObject::Create("JoystickManager")->AddComponent<JoystickManager>()->SetJoystick(stick);

    config = GameObject::Create("Config")->AddComponent<ConfigManager>();
    // The single threshold makes an ant cost 10 meals at any count, hence the "/10" in the food
    // texts of tests that set no table of their own.
    config->SetProductionConfig(Production({{0, 10}}));
    config->SetAntCountUpgrades(AntCountTable());
    config->impactSound = engine::AudioClip{"impact", "/sounds/impact.wav"};
    // The loss test expects this same number as the id of its sound requests.
    config->impactSoundID = 4;

    // Only its handle on the HUD's food bar is used here, so its own start step is left out.
    ui = GameObject::Create("UI")->AddComponent<UIManager>();
    ui->SetEnabled(false);
    GameObject* spawnerObject = GameObject::Create("AntSpawner");
    auto* spawner = spawnerObject->AddComponent<Tunnelwick::UI::AntSpawner>();
    foodBar = GameObject::Create("FoodBar", spawnerObject->transform())->AddComponent<engine::ProgressBar>();
    foodText = GameObject::Create("FoodText", spawnerObject->transform())->AddComponent<engine::Text>();
    spawner->antFoodProgressBar = foodBar;
    spawner->antFoodText = foodText;
    ui->antSpawner = spawner;
  }

  // Instantiates without running a frame, so a test can still step through the colony's start
  // itself.
  PlayerColony* MakePlayer(PlayerSetup setup = {}, AntTuning tuning = kStill) {
    GameObject* go = engine::Instantiate(PlayerPrefab(setup, AntPrefab(tuning)), setup.position);
    return go->GetComponent<PlayerColony>();
  }
  // Created, started and its start ants in.
  PlayerColony* StartedPlayer(PlayerSetup setup = {}, AntTuning tuning = kStill) {
    PlayerColony* colony = MakePlayer(setup, tuning);
    // Two frames cover the start and the first food display. Seven for each start ant cover the
    // longest gap, 0.1 s or 6 frames, plus one for rounding: 3 ants take 23 frames. Ants from a
    // saved upgrade are not counted, so a test with an upgrade must run its own frames.
    Frames(2 + 7 * setup.initialAntCount);
    return colony;
  }

  // A scene holding a WayDrawer in the run manager, as the game's does. The manager runs none of
  // its own steps here: only its handles are used.
  WayDrawer* MakeTrail() {
    // The trail test calls this before it makes the player, so the drawer is there when the label
    // is still at its first place.
    game = GameObject::Create("Game")->AddComponent<GameManager>();
    game->SetEnabled(false);
    GameObject* trailObject = GameObject::Create("Trail");
    auto* drawer = trailObject->AddComponent<WayDrawer>();
    drawer->lineView = trailObject->AddComponent<engine::LineRenderer>();
    game->SetWayDrawer(drawer);
    return drawer;
  }

  // Turns a world point into screen pixels for a view centred on the origin: (3, -6) becomes (840,
  // 360). The colony starts 3 below the view and the view keeps that distance, so the conversion
  // holds until the colony has moved vertically.
  static Vector2 Pixels(Vector2 world) { return {world.x * 100.0f + 540.0f, world.y * 100.0f + 960.0f}; }
  // Reads the physics body and not the transform, so a step can be measured right after Move,
  // before a frame has run.
  static Vector2 BodyAt(const PlayerColony* c) { return c->PhysicsBody()->position(); }
  std::size_t ImpactSounds() const {
    std::size_t n = 0;
    // Adds 1 for a matching clip name and 0 otherwise. The sum runs over all requests since the
    // last ClearRequests, so tests clear them before the losses they count.
    for (const auto& r : services.audio->requests()) n += r.clip.name == "impact";
    return n;
  }

  // Members are initialised before the constructor's body runs, so these services already exist
  // when it creates the scene.
  testing_support::HeadlessServices services;
  engine::InputSystem* input = nullptr;
  CameraManager* camera = nullptr;
  Joystick* stick = nullptr;
  ConfigManager* config = nullptr;
  UIManager* ui = nullptr;
  // Stays null unless a test calls MakeTrail or creates a manager itself.
  GameManager* game = nullptr;
  engine::ProgressBar* foodBar = nullptr;
  engine::Text* foodText = nullptr;
};

void ExpectNear(Vector2 got, Vector2 want, const std::string& what) {
  // The tolerance is far below the smallest step expected here, about 0.0167 for half a push, and
  // above float rounding at coordinates near 10.
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

// ---- Start ---------------------------------------------------------------------------------

TEST_F(PlayerColonyTest, StartAttachesTheStickAndAFrameLaterTheViewFollowsAndTheFoodShows) {
  PlayerColony* colony = MakePlayer();
  Frame();
  EXPECT_EQ(colony->Heading(), Vector2(0, -1));
  EXPECT_EQ(stick->OnJoystickMove.size(), 1u);
  EXPECT_EQ(stick->OnJoystickHide.size(), 1u);
  // The handlers are attached in the start step, but the food display waits one frame more, so the
  // text is still empty here.
  EXPECT_EQ(foodText->text(), "");
  Frame();
  EXPECT_EQ(foodText->text(), "0/10");
  EXPECT_EQ(foodBar->targetValue(), 0.0f);
  // The view keeps the distance it had then, 3 units above the colony.
  colony->transform()->SetPosition({0, -10, 0});
  Frame();
  EXPECT_NEAR(camera->transform()->position().y, -7.0f, 1e-4f);
}

// The run manager names the template's colony until a run starts, and the food bar and the
// auto-feed read its movement; a template never starts, so it faces down from its construction.
TEST_F(PlayerColonyTest, ATemplatesColonyThatNeverStartedReadsAsStanding) {
  engine::Prefab templ = PlayerPrefab({}, AntPrefab(kStill));
  PlayerColony* colony = templ.TemplateComponent<PlayerColony>();
  ASSERT_NE(colony, nullptr);
  // Frames go by to show that the engine's steps leave the template's component alone.
  Frames(3);
  EXPECT_EQ(colony->Heading(), Vector2(0, -1));
  EXPECT_FALSE(colony->IsMoving());
}

// InitialAntCount plus the saved level's upgrade, truncated; visible up to the limit, the rest
// as strength.
struct StartAntsCase {
  const char* name;
  int initial, limit, level, maxLevel;
  // Ants on screen, at most the limit; power also counts those that found no room.
  std::size_t visible;
  float power;
};

class StartAntsTable : public PlayerColonyTest, public ::testing::WithParamInterface<StartAntsCase> {};

TEST_P(StartAntsTable, AddsTheStartAntsAndTheUpgrade) {
  const StartAntsCase& k = GetParam();
  // The level and the table must be in place before the colony starts, because the start step
  // turns them into ants.
  PlayerDataHandler::SetAntCountLevel(k.level);
  config->SetAntCountUpgrades(AntCountTable(k.maxLevel));
  PlayerColony* colony = MakePlayer({.initialAntCount = k.initial, .antLimit = k.limit});
  // The largest case shows 12 ants, which at 7 frames apiece need fewer than 90 frames.
  Frames(120);
  EXPECT_EQ(colony->Ants().Count(), k.visible);
  EXPECT_FLOAT_EQ(colony->Power(), k.power);
}

// Level 4 is two steps past the last row: 8.5 + 2 x 1.5 = 11.5, and with the one initial ant 12
// remain after truncation. In the last case 5 + 3 = 8 ants meet a limit of 4, so 4 are visible and
// the strength is 8.
INSTANTIATE_TEST_SUITE_P(
    PlayerColony, StartAntsTable,
    ::testing::Values(StartAntsCase{"NoUpgrade", 1, 10, 0, -1, 1, 1}, StartAntsCase{"AnUpgradeRow", 2, 10, 1, -1, 5, 5},
                      StartAntsCase{"AnUpgradeValueIsTruncated", 1, 20, 2, -1, 9, 9},
                      StartAntsCase{"ALevelPastTheTableGoesOnByTheDefaultStep", 1, 20, 4, -1, 12, 12},
                      StartAntsCase{"ALevelWithoutAnEntryAddsNothing", 1, 10, 2, 2, 1, 1},
                      StartAntsCase{"ANegativeSavedLevelAddsNothing", 1, 10, -3, -1, 1, 1},
                      StartAntsCase{"BeyondTheLimitTheRestIsStrength", 5, 4, 1, -1, 4, 8}),
    CaseName{});

TEST_F(PlayerColonyTest, OneStartAntAppearsInTheThirdFrame) {
  PlayerColony* colony = MakePlayer({.initialAntCount = 1});
  Frame();
  EXPECT_EQ(colony->Ants().Count(), 0u);
  Frame();
  EXPECT_EQ(colony->Ants().Count(), 1u);
  EXPECT_FLOAT_EQ(colony->Power(), 1.0f);
  // Half a second is several times the longest gap between start ants, so a second one would have
  // shown up by now.
  Frames(30);
  EXPECT_EQ(colony->Ants().Count(), 1u);
  EXPECT_FLOAT_EQ(colony->Power(), 1.0f);
}

TEST_F(PlayerColonyTest, StartAntsBeyondTheLimitPopInOneByOneAndTheRestComesLast) {
  PlayerDataHandler::SetAntCountLevel(1);  // 3 more
  PlayerColony* colony = MakePlayer({.initialAntCount = 5, .antLimit = 6});
  // This is frame 1, in which the colony starts; the loop therefore counts from 2.
  Frame();
  std::vector<int> arrivals;  // the frame of each new ant
  for (int frame = 2; frame <= 80; ++frame) {
    std::size_t before = colony->Ants().Count();
    Frame();
    std::size_t after = colony->Ants().Count();
    ASSERT_LE(after, before + 1) << "frame " << frame;
    if (after > before) arrivals.push_back(frame);
    // While ants are still popping in, strength equals the visible count. The sixth ant is left
    // out because the strength of the 2 that do not fit may arrive along with it.
    if (after < 6) {
      EXPECT_FLOAT_EQ(colony->Power(), static_cast<float>(after)) << "frame " << frame;
    }
  }
  ASSERT_EQ(arrivals.size(), 6u);
  EXPECT_EQ(arrivals[0], 2);
  // 0.05 to 0.1 s apart: 3 to 6 frames, give or take the rounding of the summed frame times.
  for (std::size_t i = 1; i < arrivals.size(); ++i) {
    EXPECT_GE(arrivals[i] - arrivals[i - 1], 3) << "ant " << i;
    EXPECT_LE(arrivals[i] - arrivals[i - 1], 7) << "ant " << i;
  }
  EXPECT_FLOAT_EQ(colony->Power(), 8.0f);
}

// ---- Meals ---------------------------------------------------------------------------------

TEST_F(PlayerColonyTest, MealsArePaidAtOnceAndEachBatchHatchesOneAnt0_2sLater) {
  PlayerColony* colony = StartedPlayer();
  // Writing the field neither updates the display nor hatches anything; the check below does both.
  colony->collectedFood = 25;
  colony->CheckCollectFood();
  EXPECT_EQ(colony->collectedFood, 15);
  // The text shows the store before payment, 25, while the field already holds 25 - 10 = 15. The
  // bar stops at 1 although 25 / 10 is 2.5.
  EXPECT_EQ(foodText->text(), "25/10");
  EXPECT_FLOAT_EQ(foodBar->targetValue(), 1.0f);
  Frames(11);
  EXPECT_EQ(colony->Ants().Count(), 0u);
  Frame();  // 12 frames: 0.2 s
  EXPECT_EQ(colony->Ants().Count(), 1u);
  // The first ant's arrival triggers the next payment: 15 is displayed, 10 are taken and 5 remain.
  // After the second ant those 5 cannot pay for a third, so text and field agree again.
  EXPECT_EQ(colony->collectedFood, 5);
  EXPECT_EQ(foodText->text(), "15/10");
  Frames(12);
  EXPECT_EQ(colony->Ants().Count(), 2u);
  EXPECT_EQ(colony->collectedFood, 5);
  EXPECT_EQ(foodText->text(), "5/10");
  EXPECT_FLOAT_EQ(foodBar->targetValue(), 0.5f);
  Frames(30);
  EXPECT_EQ(colony->Ants().Count(), 2u);
  EXPECT_FLOAT_EQ(colony->Power(), 2.0f);
}

TEST_F(PlayerColonyTest, ConversionsRunningAtOnceSpendEachMealOnce) {
  PlayerColony* colony = StartedPlayer();
  colony->collectedFood = 15;
  // Brings the store to 20 and starts one conversion that takes 10 at once. The check on the next
  // line starts a second one beside it, which takes the other 10. Had payment waited for the
  // hatching, both would count the same meals.
  colony->CollectFood(5);
  colony->CheckCollectFood();
  EXPECT_EQ(colony->collectedFood, 0);
  Frames(40);
  EXPECT_EQ(colony->Ants().Count(), 2u);
  EXPECT_EQ(foodText->text(), "0/10");
}

TEST_F(PlayerColonyTest, TheNeedFollowsTheVisibleCountNotTheStrength) {
  config->SetProductionConfig(Production({{0, 2}, {1, 4}}));
  PlayerColony* colony = StartedPlayer();
  // If strength set the need, it would now be 4 and the 3 meals could not pay. With no visible ant
  // it is 2, leaving 1; after the hatching the need becomes 4, so the bar stands at 1 / 4.
  colony->UpdatePower(50.0f);  // strength without visible ants
  colony->CollectFood(3);
  EXPECT_EQ(colony->collectedFood, 1);
  Frames(12);
  EXPECT_EQ(colony->Ants().Count(), 1u);
  EXPECT_EQ(foodText->text(), "1/4");
  EXPECT_FLOAT_EQ(foodBar->targetValue(), 0.25f);
}

TEST_F(PlayerColonyTest, MealsDoNotHatchWhileTheGameIsPaused) {
  PlayerColony* colony = StartedPlayer();
  engine::Time::SetTimeScale(0.0f);
  colony->CollectFood(10);
  // Payment does not wait for game time, so it happens even at time scale 0; the 0.2 s until the
  // ant appears do.
  EXPECT_EQ(colony->collectedFood, 0);
  Frames(120);
  EXPECT_EQ(colony->Ants().Count(), 0u);
  engine::Time::SetTimeScale(1.0f);
  Frames(12);
  EXPECT_EQ(colony->Ants().Count(), 1u);
}

struct NoNeedCase {
  const char* name;
  int need;
  const char* text;
};

class NoNeedTable : public PlayerColonyTest, public ::testing::WithParamInterface<NoNeedCase> {};

// Any store covers a need of 0 or less, so without a special case the conversion would repeat
// endlessly, and a negative need would even add meals. A fill of 5 / 0 has no finite value either.
// The meals must stay at 5 and the bar at 0.
TEST_P(NoNeedTable, ANeedOfNothingHatchesNothingAndShowsAnEmptyBar) {
  const NoNeedCase& k = GetParam();
  config->SetProductionConfig(Production({{0, k.need}}));
  PlayerColony* colony = StartedPlayer();
  colony->CollectFood(5);
  Frames(60);
  EXPECT_EQ(colony->Ants().Count(), 0u);
  EXPECT_EQ(colony->collectedFood, 5);
  EXPECT_EQ(foodText->text(), k.text);
  EXPECT_EQ(foodBar->targetValue(), 0.0f);
  EXPECT_EQ(foodBar->value(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(PlayerColony, NoNeedTable,
                         ::testing::Values(NoNeedCase{"Zero", 0, "5/0"}, NoNeedCase{"Negative", -2, "5/-2"}),
                         CaseName{});

TEST_F(PlayerColonyTest, AConversionWhoseColonyIsGoneEndsWithoutEffect) {
  PlayerColony* colony = StartedPlayer();
  colony->CollectFood(20);
  engine::Destroy(colony->gameObject());
  Frames(30);
  EXPECT_EQ(engine::FindObjectOfType<Ant>(), nullptr);
  // The display still shows the first check. A conversion that went on after the colony's end
  // would have written 10/10.
  EXPECT_EQ(foodText->text(), "20/10");
}

TEST_F(PlayerColonyTest, WithoutTheHudsFoodBarMealsStillHatch) {
  // Cleared before the colony is made, so its very first food display already finds no bar.
  ui->antSpawner = nullptr;
  PlayerColony* colony = StartedPlayer();
  colony->CollectFood(10);
  Frames(12);
  EXPECT_EQ(colony->Ants().Count(), 1u);
  EXPECT_EQ(foodText->text(), "");
}

// ---- Losses --------------------------------------------------------------------------------

TEST_F(PlayerColonyTest, EveryLostAntPlaysTheImpactSoundAndTheDeathPulseAndRefreshesTheFood) {
  // Dropping from 3 ants to 1 lowers the need from 5 to 2, so the final 1/2 proves that the
  // display was refreshed with the new count.
  config->SetProductionConfig(Production({{0, 2}, {3, 5}}));
  PlayerColony* colony = StartedPlayer({.initialAntCount = 3});
  ASSERT_EQ(colony->Ants().Count(), 3u);
  colony->collectedFood = 1;
  // Drops whatever the start recorded, so that the counts below belong to the damage alone.
  services.audio->ClearRequests();
  services.haptic->Clear();
  colony->TakeDamage(AntsOf(colony)[0], 2.0f);
  EXPECT_EQ(colony->Ants().Count(), 1u);
  ASSERT_EQ(ImpactSounds(), 2u);
  for (const auto& r : services.audio->requests()) {
    EXPECT_EQ(r.options.track, engine::SoundTrack::Effects);
    EXPECT_FLOAT_EQ(r.options.volume, 0.15f);
    EXPECT_EQ(r.options.id, 4);
  }
  ASSERT_EQ(services.haptic->pulses().size(), 2u);
  EXPECT_FLOAT_EQ(services.haptic->pulses()[0].amplitude, 0.1f);
  EXPECT_FLOAT_EQ(services.haptic->pulses()[0].frequency, 0.05f);
  EXPECT_EQ(foodText->text(), "1/2");
}

TEST_F(PlayerColonyTest, AnAntThatHasAlreadyLeftStillCostsASoundAndAPulse) {
  PlayerColony* colony = StartedPlayer({.initialAntCount = 2});
  Ant* ant = AntsOf(colony)[0];
  services.audio->ClearRequests();
  services.haptic->Clear();
  colony->RemoveAnt(ant);
  // The ant is no longer in the set, so the count stays at 1, yet the sound and the pulse come
  // again: they go with the call, not with an actual removal.
  colony->RemoveAnt(ant);
  EXPECT_EQ(colony->Ants().Count(), 1u);
  EXPECT_EQ(ImpactSounds(), 2u);
  EXPECT_EQ(services.haptic->pulses().size(), 2u);
}

// ---- Steering ------------------------------------------------------------------------------

// The body is put at `at` (the view at y 0: TopY 9.6, side limits at +-4.86), the stick reports
// `direction` once; speed 2, a frame of 1/60 s.
struct MoveCase {
  const char* name;
  Vector2 at, direction;
  Vector2 step;
};

class MoveTable : public PlayerColonyTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTable, MovesTheBodyAndLeadsTheAnts) {
  const MoveCase& k = GetParam();
  PlayerColony* colony = StartedPlayer();
  // Placing the body directly reaches the limits without steering there; no frame runs before the
  // step is measured.
  colony->PhysicsBody()->SetPosition(k.at);
  colony->Move(false, k.direction);
  ExpectNear(BodyAt(colony) - k.at, k.step, "step");
  ExpectNear(colony->Offset(), k.step, "offset");
  // The heading is the offset plus one unit down, so a colony without any offset faces straight
  // down.
  ExpectNear(colony->Heading(), k.step + Vector2(0, -1), "heading");
}

// Distance of a full push in one frame, about 0.033. It must match the default speed in
// PlayerSetup and the frame length of 1/60 s; sideways it becomes 0.05.
constexpr float kStep = 2.0f / 60.0f;

// Beyond 4.86 the outward part is dropped and the rest kept, so 4.9 blocks a push to the right
// while 4.8 does not. Within 2 units of TopY, above 7.6, an upward push is turned downward: 8.1 is
// inside that band and 7.5 below it.
INSTANTIATE_TEST_SUITE_P(
    PlayerColony, MoveTable,
    ::testing::Values(MoveCase{"SidewaysIsOneAndAHalfTimesAsFast", {0, -3}, {1, -1}, {1.5f * kStep, -kStep}},
                      MoveCase{"AtTheRightLimitOnlyTheUpwardPartMoves", {4.9f, -3}, {1, 1}, {0, kStep}},
                      MoveCase{"AtTheRightLimitTheWayBackIsOpen", {4.9f, -3}, {-1, 0}, {-1.5f * kStep, 0}},
                      MoveCase{"AtTheLeftLimitOutwardIsCut", {-4.9f, -3}, {-0.5f, -0.5f}, {0, -0.5f * kStep}},
                      MoveCase{"JustInsideTheLimitOutwardStillMoves", {4.8f, -3}, {1, 0}, {1.5f * kStep, 0}},
                      MoveCase{"NearTheTopPushingUpMovesDown", {0, 8.1f}, {0, 1}, {0, -kStep}},
                      MoveCase{"NearTheTopPushingDownMovesDown", {0, 8.1f}, {0, -1}, {0, -kStep}},
                      MoveCase{"FurtherThanTwoBelowTheTopPushingUpMovesUp", {0, 7.5f}, {0, 1}, {0, kStep}}),
    CaseName{});

TEST_F(PlayerColonyTest, TheBodysVelocityLeadsTheAntsToo) {
  PlayerColony* colony = StartedPlayer();
  // The velocity is added unscaled to the step: (0.05, 0) and (0, -0.5) give the offset (0.05,
  // -0.5), and one more unit down gives the heading (0.05, -1.5).
  colony->PhysicsBody()->SetVelocity({0, -0.5f});
  colony->Move(false, {1, 0});
  ExpectNear(colony->Offset(), {1.5f * kStep, -0.5f}, "offset");
  ExpectNear(colony->Heading(), {1.5f * kStep, -1.5f}, "heading");
}

struct ReleaseCase {
  const char* name;
  bool throughTheDeadZone;  // a move inside the dead zone, else the stick's release
};

class ReleaseTable : public PlayerColonyTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTable, KeepsTheOffsetAndFacesDown) {
  PlayerColony* colony = StartedPlayer();
  Vector2 at = BodyAt(colony);
  colony->Move(false, {1, 0});
  Vector2 offset = colony->Offset();
  ASSERT_TRUE(colony->IsMoving());
  // Gravity is switched on here so that the check below can tell that the release sets it back to
  // 0.
  colony->PhysicsBody()->SetGravityScale(1.0f);
  colony->PhysicsBody()->SetVelocity({0, -1});
  // The flag decides, not the direction: despite (0.1, 0.1) the body stays where it is.
  if (GetParam().throughTheDeadZone) colony->Move(true, {0.1f, 0.1f});
  else colony->MoveEnd(false, {1, 0});
  EXPECT_EQ(colony->Offset(), offset);
  EXPECT_EQ(colony->Heading(), Vector2(0, -1));
  EXPECT_EQ(colony->PhysicsBody()->gravityScale(), 0.0f);
  ExpectNear(BodyAt(colony), at + Vector2(1.5f * kStep, 0), "not moved by the release");
  // The stick no longer steers, but the body still has the velocity set above, and that alone
  // counts as moving until it is cleared.
  EXPECT_TRUE(colony->IsMoving());
  colony->PhysicsBody()->SetVelocity({});
  EXPECT_FALSE(colony->IsMoving());
}

INSTANTIATE_TEST_SUITE_P(PlayerColony, ReleaseTable,
                         ::testing::Values(ReleaseCase{"TheStickReleased", false},
                                           ReleaseCase{"AMoveInsideTheDeadZone", true}),
                         CaseName{});

TEST_F(PlayerColonyTest, TheStickSteersTheColonyWhileTheFingerIsDown) {
  PlayerColony* colony = StartedPlayer();
  Vector2 start = BodyAt(colony);
  // The finger lands below the colony: the stick appears where the finger is, and only the offset
  // from there steers.
  input->QueueFingerDown(0, Pixels({0, -6}));
  Frame();  // shown with the head on the base: a dead-zone move
  ExpectNear(BodyAt(colony), start, "on touch-down");
  input->QueueFingerMove(0, Pixels({3, -6}));  // beyond the rim: full right
  Frames(10);
  // Ten frames of 0.05 make 0.5 units, far from the side limit, so no part of the push is cut.
  ExpectNear(BodyAt(colony), start + Vector2(10 * 1.5f * kStep, 0), "after ten frames");
  EXPECT_TRUE(colony->IsMoving());
  input->QueueFingerUp(0, Pixels({3, -6}));
  Frames(2);  // the lift moves once more, then the stick hides
  EXPECT_EQ(colony->Heading(), Vector2(0, -1));
  EXPECT_FALSE(colony->IsMoving());
  ExpectNear(BodyAt(colony), start + Vector2(11 * 1.5f * kStep, 0), "after the lift");
}

// ---- Aggression ----------------------------------------------------------------------------

// The player's two still ants stand at the origin, the hostile colony's at `hostileAnts`; the
// player's AttackRadius is 5, measured from centre to centre.
struct PlayerAggressionCase {
  const char* name;
  std::vector<Vector2> hostileAnts;
  bool destroyed;  // the hostile colony is gone without a wipe
  bool aggressive;
};

// GoogleTest finds this function through the namespace of the parameter's type. Without it, a
// failing case would be printed as raw bytes.
void PrintTo(const PlayerAggressionCase& k, std::ostream* os) { *os << k.name; }

class PlayerAggressionTable : public PlayerColonyTest, public ::testing::WithParamInterface<PlayerAggressionCase> {};

TEST_P(PlayerAggressionTable, TurnsAggressiveOnlyWhileAHostileCentreIsWithinTheRadius) {
  const PlayerAggressionCase& k = GetParam();
  PlayerColony* colony = StartedPlayer({.attackRadius = 5.0f});
  colony->AddAnt(2);  // together: a lone ant walks home and keeps its speed
  // Starts 40 units away, so the hostile is out of range until its ants are placed.
  Colony* hostile = MakeColony({.name = "hostile", .position = {0, 40, 0}, .initialAntCount = 2}, kStill);
  Frames(2);
  ASSERT_EQ(hostile->Ants().Count(), 2u);
  for (Ant* ant : AntsOf(colony)) Place(ant, {0, 0});
  for (std::size_t i = 0; i < 2; ++i) Place(AntsOf(hostile)[i], k.hostileAnts[i]);
  MakeEnemies(colony, hostile);
  // Aggression is checked against the centres, so this frame updates them and a later one gives
  // the verdict.
  Frame();  // the centres follow the ants
  ASSERT_EQ(colony->Center(), Vector2(0, 0));
  if (k.destroyed) {
    engine::Destroy(hostile->gameObject());
    Frame();  // gone in this frame's sweep
  }
  Frame();
  EXPECT_EQ(colony->IsAggressive(), k.aggressive);
}

// The comparison is strict: (3, 4) is exactly 5 away and does not count. Ants at 2 and 18 have
// their centre at 10, out of range although one ant is near; ants at -6 and 12 have it at 3, in
// range although both ants are beyond 5.
INSTANTIATE_TEST_SUITE_P(
    PlayerColony, PlayerAggressionTable,
    ::testing::Values(PlayerAggressionCase{"AHostileCentreInsideTheRadius", {{0, 4.9f}, {0, 4.9f}}, false, true},
                      PlayerAggressionCase{"AHostileCentreExactlyAtTheRadius", {{3, 4}, {3, 4}}, false, false},
                      PlayerAggressionCase{
                          "AHostileAntNearerThanTheRadiusWithItsCentreBeyond", {{0, 2}, {0, 18}}, false, false},
                      PlayerAggressionCase{"AHostileCentreInsideWithItsAntsBeyond", {{0, -6}, {0, 12}}, false, true},
                      PlayerAggressionCase{"ADestroyedHostileIsSkipped", {{0, 1}, {0, 1}}, true, false}),
    CaseName{});

TEST_F(PlayerColonyTest, TheAntsTurnPassiveAgainOnceTheHostileCentreLeaves) {
  PlayerColony* colony = StartedPlayer({.attackRadius = 5.0f});
  colony->AddAnt(2);  // together: a lone ant walks home and keeps its speed
  Colony* hostile = MakeColony({.name = "hostile", .position = {0, 40, 0}, .initialAntCount = 2}, kStill);
  Frames(2);
  for (Ant* ant : AntsOf(colony)) Place(ant, {0, 0});
  for (Ant* ant : AntsOf(hostile)) Place(ant, {0, 3});
  MakeEnemies(colony, hostile);
  Frames(2);
  ASSERT_TRUE(colony->IsAggressive());
  for (Ant* ant : AntsOf(hostile)) Place(ant, {0, 30});
  // As on the way in, one frame moves the centre to 30 and the next reacts to it.
  Frames(2);
  EXPECT_FALSE(colony->IsAggressive());
}

// ---- Trail ---------------------------------------------------------------------------------

TEST_F(PlayerColonyTest, TheTrailFollowsTheLabelWhereTheLastSwarmStepLeftIt) {
  WayDrawer* trail = MakeTrail();
  PlayerColony* colony = MakePlayer({.position = {1, -3, 0}});
  Frames(2);
  colony->AddAnt(2);  // together: a lone ant walks home and keeps its speed
  for (Ant* ant : AntsOf(colony)) Place(ant, {2, -4});
  Frame();  // the swarm step puts the label on the new centre
  ASSERT_EQ(colony->Center(), Vector2(2, -4));
  colony->transform()->SetPosition({1.5f, -3, 0});  // the label, its child, moves along
  Frame();
  const std::vector<Vector3>& points = trail->lineView->positions();
  ASSERT_GE(points.size(), 2u);
  EXPECT_EQ(points.front(), Vector3(1, -3, 0));  // the label's first place: the colony's
  // The colony moved 0.5 to the right and took the label from 2 to 2.5. The trail reads it before
  // this frame's swarm step, which would put it back on the centre at 2.
  EXPECT_EQ(points.back(), Vector3(2.5f, -4, 0));
}

// ---- Wipe ----------------------------------------------------------------------------------

TEST_F(PlayerColonyTest, AWipeRaisesTheEventDetachesAndLocksTheStick) {
  PlayerColony* colony = StartedPlayer({.initialAntCount = 1});
  // The colony is destroyed during the test, so the final check goes through this reference and
  // not through the raw pointer.
  Ref<PlayerColony> ref(colony);
  int wipes = 0;
  colony->OnColonyWipe().Subscribe([&wipes] { ++wipes; });
  colony->TakeDamage(AntsOf(colony)[0], 1.0f);
  // The damage brings the strength to 0, but the wipe itself waits for the next frame, so the
  // stick is still free.
  EXPECT_FALSE(stick->IsLocked());
  Frame();
  EXPECT_EQ(wipes, 1);
  EXPECT_TRUE(stick->IsLocked());
  EXPECT_TRUE(stick->OnJoystickMove.empty());
  EXPECT_TRUE(stick->OnJoystickHide.empty());
  EXPECT_FALSE(ref);
}

TEST_F(PlayerColonyTest, ADestroyedColonyLeavesNoHandlerOnTheStick) {
  PlayerColony* colony = StartedPlayer();
  ASSERT_EQ(stick->OnJoystickMove.size(), 1u);
  engine::Destroy(colony->gameObject());
  Frame();
  EXPECT_TRUE(stick->OnJoystickMove.empty());
  EXPECT_TRUE(stick->OnJoystickHide.empty());
  // Plain destruction detaches the handlers as a wipe does, but does not lock the stick.
  EXPECT_FALSE(stick->IsLocked());
  // The stick is unlocked and still reacts to touch, so a handler left behind would now be called
  // on a destroyed colony. Getting through the frames is the check.
  input->QueueFingerDown(0, Pixels({0, -6}));
  input->QueueFingerMove(0, Pixels({3, -6}));
  Frames(3);
}

TEST_F(PlayerColonyTest, AWipeEndsTheRunAsALoss) {
  game = GameObject::Create("Game")->AddComponent<GameManager>();
  // Switched off, the manager runs no steps of its own, yet the wipe must still be able to change
  // its state.
  game->SetEnabled(false);
  game->SetGameState(GameManager::State::Playing);
  PlayerColony* colony = StartedPlayer({.initialAntCount = 1});
  engine::Destroy(ui->gameObject());  // no end screen to open here
  // Lets the UI object's destruction take effect before the wipe; ui must not be used after this.
  Frame();
  colony->TakeDamage(AntsOf(colony)[0], 1.0f);
  Frame();
  EXPECT_EQ(game->GameState(), GameManager::State::End);
  EXPECT_TRUE(stick->IsLocked());
}

}  // namespace
