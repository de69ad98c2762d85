/*
 * Supplies the shared setup for the food, gate and rock tests. The constructor installs the tween
 * system, builds the managers and then registers a player colony with the game manager, in that
 * order. A test makes an element, puts ants on it with AntsAt and advances frames; the physics
 * step reports the contact, the element acts, and its reward sprite flies to the HUD. Results are
 * read back from the HUD's children, the recorded sounds and pulses, and two effect counters
 * shared with the effect clones.
 */
#pragma once
// Level elements meeting ants: the three managers they call (GameManager and UIManager with only
// their fields in use), a HUD of two icons, a player colony whose ants a test places by hand, and
// templates of the elements, their reward sprites and effects built in code.
#include <memory>
#include <string>

#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Elements/Food.h"
#include "Tunnelwick/Scripts/Elements/Multiply.h"
#include "Tunnelwick/Scripts/Elements/Rock.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/SpriteTarget.h"
#include "Tunnelwick/Scripts/TuningData/ProductionConfig.h"
#include "Tunnelwick/Scripts/TuningData/TuningTables.h"
#include "Tunnelwick/Scripts/TuningData/UpgradeBranch.h"
#include "Tunnelwick/Scripts/UI/AntSpawner.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "support/HeadlessServices.h"
#include "tests/Tunnelwick/ColonySystem/ColonyFixture.h"

namespace elements_test {

using colony_test::Ant;
using Tunnelwick::SpriteTarget;
using Tunnelwick::ColonySystem::EnemyColony;
using Tunnelwick::ColonySystem::PlayerColony;
using Tunnelwick::Elements::Food;
using Tunnelwick::Elements::Multiply;
using Tunnelwick::Elements::Rock;
using Tunnelwick::Managers::ConfigManager;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::UIManager;

// Far above any meal of these tests, so no ant hatches and collectedFood shows every credit.
constexpr int kMealsPerAnt = 1000;

inline engine::AudioClip Clip(const char* name) { return {name, std::string("/sounds/") + name + ".wav"}; }

// Marks an effect clone; the template's own instance never wakes.
class EffectProbe : public engine::Behaviour {
 public:
  // Shared because the fixture, the template's builder and every clone refer to the same counter,
  // and a clone may be destroyed before the test reads it.
  std::shared_ptr<int> clones;

 protected:
  // Dereferences the counter, so the pointer has to be set before an instance wakes; EffectPrefab
  // does this while building the template.
  void Awake() override { ++*clones; }
};

class ElementsFixture : public colony_test::ColonyFixture {
 protected:
  // Tests turn this into frames at 60 a second: 0.5 * 60 = 30, plus one or more frames of slack
  // for the landing.
  static constexpr float kFlight = 0.5f;  // seconds, the reward templates' durationToTarget
  // The reward templates' hudScale: not the scene's, so that a number of the pickup's own shows.
  static constexpr float kMealScale = 0.5f, kGoldScale = 0.7f;

  ElementsFixture() {
    // Installed ahead of the objects, so that it is in place before anything can start a tween.
    engine().Install(std::make_unique<engine::TweenSystem>());

    // Built as one template, so that every field is set before any creation step runs.
    engine::Instantiate(engine::Prefab("Managers", [this] { return BuildManagers(); }));
    // Still: the ants stay where a test puts them.
    player = MakeColony<PlayerColony>({.name = "Player"}, {.collider = true});
    player->SetEnabled(false);
    // A landing meal looks up its colony through the game manager at that moment, so an
    // unregistered colony would not be credited.
    game->SetPlayerColony(player);
  }

  // Besides building the tree, this writes config, game, ui and hud, so each run of the builder
  // points those members at the objects it has just made.
  engine::GameObject* BuildManagers() {
    auto* root = engine::GameObject::Create("Managers");
    config = engine::GameObject::Create("Config", root->transform())->AddComponent<ConfigManager>();
    config->eatSound = Clip("eat");
    config->eatSoundID = 6;
    config->mineSounds = {Clip("mine")};
    config->mineSoundID = 3;
    config->impactSound = Clip("impact");
    config->impactSoundID = 4;
    config->SetTuningTables(Tables());

    // Disabled: their start steps would set up a whole run; these tests use their fields only.
    game = engine::GameObject::Create("Game", root->transform())->AddComponent<GameManager>();
    game->SetEnabled(false);
    game->topBackground = engine::GameObject::Create("TopBackground", root->transform());
    ui = engine::GameObject::Create("UI", root->transform())->AddComponent<UIManager>();
    ui->SetEnabled(false);
    hud = engine::GameObject::Create("HUD", root->transform())->transform();
    // Icon positions are local to this one: the gold icon ends up at (-2, 10, 0) and the food icon
    // at (2, 9, 0), far from elements placed at y -5. A reward therefore has a real distance to
    // fly.
    hud->SetPosition({0, 10, 0});
    ui->topGoldIcon = Icon("GoldIcon", {-2, 0, 0});
    ui->bottomFoodIcon = Icon("FoodIcon", {2, -1, 0});
    auto* spawner =
        engine::GameObject::CreateUI("AntSpawner", root->transform())->AddComponent<Tunnelwick::UI::AntSpawner>();
    auto* bar = engine::GameObject::CreateUI("FoodBar", spawner->transform());
    bar->AddComponent<engine::Image>();
    spawner->antFoodProgressBar = bar->AddComponent<engine::ProgressBar>();
    spawner->antFoodText = engine::GameObject::CreateUI("FoodText", spawner->transform())->AddComponent<engine::Text>();
    ui->antSpawner = spawner;
    return root;
  }

  static Tunnelwick::TuningData::TuningTables Tables() {
    auto production = std::make_shared<Tunnelwick::TuningData::ProductionConfig>();
    // The price of one ant. A meal large enough to reach the int limit pays it once on arrival, so
    // 2147483647 leaves 2147482647 in collectedFood.
    production->productionDictionary.Add(0, kMealsPerAnt);
    auto branch = std::make_shared<Tunnelwick::TuningData::UpgradeBranch>();
    branch->Upgrades = {{0, 0.0f}};
    // All four upgrade tables are the same object, so a change made through one would show in the
    // others.
    return {production, branch, branch, branch, branch};
  }

  engine::Transform* Icon(const std::string& name, engine::Vector3 local) {
    engine::Transform* icon = engine::GameObject::Create(name, hud)->transform();
    icon->SetLocalPosition(local);
    return icon;
  }

  // Visible ants of `colony`, each with its small solid box, placed at `at`.
  std::vector<Ant*> AntsAt(colony_test::Colony* colony, int count, engine::Vector2 at) {
    // Remembered before adding, because AntsOf returns the whole colony with the new ants at the
    // end. With 2 ants present and 1 added, first is 2 and only the third ant is returned; the
    // earlier two are not moved.
    std::size_t first = colony->Ants().Count();
    colony->AddAnt(count);
    std::vector<Ant*> all = AntsOf(colony);
    std::vector<Ant*> added(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    for (Ant* ant : added) Place(ant, at);
    return added;
  }

  EnemyColony* MakeEnemy(bool boss = false) {
    colony_test::ColonySetup setup{.name = boss ? "Boss" : "Enemy", .position = {4, 4, 0}};
    // The template name matters: the gate logs its visitor's name, and ContactTest expects exactly
    // EnemyAnt or BossAnt.
    engine::Prefab ant = colony_test::AntPrefab({.isBoss = boss, .collider = true}, boss ? "BossAnt" : "EnemyAnt");
    auto* enemy = engine::Instantiate<EnemyColony>(colony_test::ColonyPrefab<EnemyColony>(setup, ant), setup.position);
    // Disabled like the player colony, so that its ants stay where they are placed.
    enemy->SetEnabled(false);
    return enemy;
  }

  // The name is what SpritesInHud later searches for. The builder captures its values by copy,
  // since it can run after this call has returned. With the default delay of 0 the flight time is
  // kFlight alone.
  static engine::Prefab RewardPrefab(const std::string& name, float scale, float delay = 0.0f) {
    return engine::Prefab(name, [name, scale, delay] {
      auto* go = engine::GameObject::Create(name);
      auto* sprite = go->AddComponent<SpriteTarget>();
      sprite->durationToTarget = kFlight;
      sprite->delayToTarget = delay;
      sprite->hudScale = scale;
      return go;
    });
  }

  // Pass eatEffects or mineEffects here; each effect clone that wakes adds one to the counter
  // given.
  engine::Prefab EffectPrefab(const std::string& name, std::shared_ptr<int> clones) {
    return engine::Prefab(name, [name, clones] {
      auto* go = engine::GameObject::Create(name);
      go->AddComponent<EffectProbe>()->clones = clones;
      return go;
    });
  }

  // A trigger reports ants entering it instead of pushing them away, so they stay at the point
  // where they were placed.
  static engine::BoxCollider2D* Area(engine::GameObject* go) {
    auto* area = go->AddComponent<engine::BoxCollider2D>();
    area->SetIsTrigger(true);
    return area;
  }

  // The fields are filled before the test advances a frame, so a step run by Frame() sees the
  // finished food. The default value of 2 is what several tests expect to be credited.
  Food* MakeFood(engine::Vector2 at, int value = 2) {
    auto* go = engine::GameObject::Create("Food");
    go->transform()->SetPosition(at);
    Area(go);
    auto* food = go->AddComponent<Food>();
    food->value = value;
    food->foodReward = RewardPrefab("Meal", kMealScale);
    food->collectEffect = EffectPrefab("EatEffect", eatEffects);
    return food;
  }

  // An obstacle differs from a rock by its flag and object name; it is given gold as well, so a
  // test can show that none is paid.
  Rock* MakeRock(engine::Vector2 at, int power, int gold = 5, bool obstacle = false) {
    auto* go = engine::GameObject::Create(obstacle ? "Obstacle" : "Rock");
    go->transform()->SetPosition(at);
    Area(go);
    auto* frame = engine::GameObject::Create("PowerFrame", go->transform());
    auto* rock = go->AddComponent<Rock>();
    rock->power = power;
    rock->gold = gold;
    rock->isObstacle = obstacle;
    rock->goldReward = RewardPrefab("Gold", kGoldScale);
    // The text hangs under PowerFrame rather than the rock itself, because the label is shown and
    // hidden through that parent; RockTest reads the parent's active state.
    rock->powerText = engine::GameObject::Create("PowerText", frame->transform())->AddComponent<engine::TextMesh>();
    rock->mineEffect = EffectPrefab("MineEffect", mineEffects);
    return rock;
  }

  Multiply* MakeGate(engine::Vector2 at, int multiplier) {
    auto* go = engine::GameObject::Create("Gate");
    go->transform()->SetPosition(at);
    Area(go);
    auto* gate = go->AddComponent<Multiply>();
    gate->multiplier = multiplier;
    gate->multiplierText = engine::GameObject::Create("Label", go->transform())->AddComponent<engine::TextMesh>();
    return gate;
  }

  // Reward sprites now under the HUD, named after their template.
  int SpritesInHud(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < hud->childCount(); ++i) {
      engine::GameObject* child = hud->GetChild(i)->gameObject();
      // A destroyed object stays a child until the end of the frame, so one already marked must be
      // skipped or a landed sprite would still be counted.
      if (child->name() == name && !child->IsMarkedForDestroy()) ++n;
    }
    return n;
  }

  // Counts requests since the test began, or since they were last cleared, by comparing the whole
  // clip rather than just its name.
  std::size_t Sounds(const char* clip) const {
    std::size_t n = 0;
    for (const auto& r : services.audio->requests())
      if (r.clip == Clip(clip)) ++n;
    return n;
  }
  std::size_t Pulses() const { return services.haptic->pulses().size(); }

  // Being a member, this is constructed before the constructor body runs, so the services exist by
  // the time the managers are built.
  testing_support::HeadlessServices services;
  ConfigManager* config = nullptr;
  GameManager* game = nullptr;
  UIManager* ui = nullptr;
  engine::Transform* hud = nullptr;
  PlayerColony* player = nullptr;
  // Both counters start at zero for each test, since the framework builds a fresh fixture every
  // time.
  std::shared_ptr<int> eatEffects = std::make_shared<int>(0);
  std::shared_ptr<int> mineEffects = std::make_shared<int>(0);
};

}  // namespace elements_test
