// The limits of the data the game is built from, on the real scene: every number of the scene
// file, the level files, the tuning tables and the saved keys at the largest value its reader
// accepts, played for 900 frames (the sanitizer build traps any overflow it causes), and just
// beyond it refused with a DataError naming the file and the field. Each case edits a copy of the
// shipped assets; "*" in a path stands for every element of a list.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameSceneFixture.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Elements/Food.h"
#include "Tunnelwick/Scripts/Elements/Rock.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/SpriteTarget.h"
#include "Tunnelwick/Scripts/TuningData/ProductionConfig.h"
#include "Tunnelwick/Scripts/TuningData/UpgradeBranch.h"
#include "app/GamePrefabs.h"
#include "app/GameScene.h"
#include "app/SceneData.h"
#include "app/program/HeadlessGame.h"
#include "engine/assets/DataError.h"
#include "engine/backends/sqlite/SqliteKeyValueStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::DataError;
using engine::Vector2;
using nlohmann::json;
using Tunnelwick::App::SceneData;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::ConfigManager;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::TuningData::ProductionConfig;
using Tunnelwick::TuningData::UpgradeBranch;
using L = SceneData::Limits;

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
const char* const kScene = "Scenes/Game.json";
const char* const kTutorial = "Levels/Tutorial.json";
const std::vector<std::string> kLevels = {"Levels/Tutorial.json", "Levels/Stage1.json", "Levels/Stage2.json",
                                          "Levels/Stage3.json"};
const std::vector<std::string> kUpgrades = {
    "TuningData/AntCountUpgrades.json", "TuningData/MealProductionUpgrades.json",
    "TuningData/GoldMultiplierUpgrades.json", "TuningData/MealMultiplierUpgrades.json"};

// A copy of the shipped assets whose JSON files a case edits.
class Assets {
 public:
  Assets() { fs::copy(Tunnelwick::Data::GamePaths::AssetRoot(), _dir.path(), fs::copy_options::recursive); }
  const fs::path& root() const { return _dir.path(); }

  json Read(const std::string& file) const {
    std::ifstream in(root() / file);
    return json::parse(in);
  }
  void Write(const std::string& file, const json& doc) const {
    std::ofstream(root() / file, std::ios::trunc) << doc.dump(1);
  }

  // Sets every node that `path` names; with `firstOnly`, the first one only. Returns the field of
  // the first, as the loader names it ("waves[0].foods[0].value"), or nothing when none exists.
  std::optional<std::string> Set(const std::string& file, const std::string& path, const json& value,
                                 bool firstOnly) const {
    json doc = Read(file);
    std::optional<std::string> first;
    std::vector<std::string> parts;
    for (std::size_t at = 1; at <= path.size();) {
      std::size_t end = path.find('/', at);
      if (end == std::string::npos) end = path.size();
      parts.push_back(path.substr(at, end - at));
      at = end + 1;
    }
    std::function<void(json&, std::size_t, const std::string&)> walk = [&](json& node, std::size_t i,
                                                                           const std::string& field) {
      if (firstOnly && first) return;
      if (i == parts.size()) {
        node = value;
        if (!first) first = field;
        return;
      }
      const std::string& part = parts[i];
      if (part == "*" && node.is_array()) {
        for (std::size_t k = 0; k < node.size(); ++k) walk(node[k], i + 1, field + "[" + std::to_string(k) + "]");
      } else if (std::size_t star = part.find('*'); star != std::string::npos) {
        // Every member whose name fits: "*Reward", "*ID", "*".
        if (!node.is_object()) return;
        std::string before = part.substr(0, star), after = part.substr(star + 1);
        for (auto& [key, member] : node.items())
          if (key.size() >= before.size() + after.size() && key.starts_with(before) && key.ends_with(after))
            walk(member, i + 1, field.empty() ? key : field + "." + key);
      } else if (std::isdigit(static_cast<unsigned char>(part[0]))) {
        std::size_t k = std::stoul(part);
        if (node.is_array() && k < node.size()) walk(node[k], i + 1, field + "[" + part + "]");
      } else if (node.is_object() && node.contains(part)) {
        walk(node[part], i + 1, field.empty() ? part : field + "." + part);
      }
    };
    walk(doc, 0, "");
    if (first) Write(file, doc);
    return first;
  }

 private:
  testing_support::TempDir _dir;
};

// A number set in every file of `files` where `path` names one.
struct Edit {
  std::vector<std::string> files;
  std::string path;
  double value;
};

// One number of the data: where it lies, the largest value accepted and one just beyond.
struct Limit {
  std::string name;
  std::vector<std::string> files;
  std::string path;
  double largest;
  std::optional<double> beyond;  // nothing: the largest of the type, nothing lies beyond
  // Where the run starts, so that it meets what the number belongs to: the saved wave of the
  // tutorial (its third and last brings the boss at once), or stage 1 after the tutorial.
  int wave = 1;
  bool stage = false;
  // Numbers set with it, so that it shows: a limit of ants with enough ants to reach it.
  std::vector<Edit> with = {};
};

json Number(double v) {
  if (std::trunc(v) == v && std::fabs(v) < 1e15) return json(static_cast<std::int64_t>(v));
  return json(v);
}

std::vector<Limit> Limits() {
  const double kPixels = L::kPixels, kSize = L::kMaxSize, kSpeed = L::kMaxSpeed, kForce = L::kMaxForce;
  const std::vector<std::string> scene = {kScene};
  std::vector<Limit> out = {
      {"SpriteWidth", scene, "/sprites/*/size/0", kPixels, kPixels + 1},
      {"SpriteHeight", scene, "/sprites/*/size/1", kPixels, kPixels + 1},
      {"SpritePixelsPerUnit", scene, "/sprites/*/pixelsPerUnit", L::kMaxPixelsPerUnit, L::kMaxPixelsPerUnit + 1},
      {"OrthographicSize", scene, "/camera/orthographicSize", kSize, kSize + 1},
      {"BackgroundColour", scene, "/camera/backgroundColor/*", 1, 1.01},
      {"BackgroundPixelsPerUnit", scene, "/background/pixelsPerUnit", L::kMaxPixelsPerUnit, L::kMaxPixelsPerUnit + 1},
      {"TopTileSize", scene, "/background/top/size/*", kPixels, kPixels + 1},
      {"TileSize", scene, "/background/tile/size/*", kPixels, kPixels + 1},
      {"BackgroundOrder", scene, "/background/sortingOrder", L::kOrder, L::kOrder + 1},
      {"BackgroundOrderBelow", scene, "/background/sortingOrder", -L::kOrder, -L::kOrder - 1},
      {"JoystickPixelsPerUnit", scene, "/joystick/pixelsPerUnit", L::kMaxPixelsPerUnit, L::kMaxPixelsPerUnit + 1},
      {"RingSize", scene, "/joystick/ring/size/*", kPixels, kPixels + 1},
      {"KnobSize", scene, "/joystick/knob/size/*", kPixels, kPixels + 1},
      {"ReferenceScreen", scene, "/joystick/referenceScreen/*", kPixels, kPixels + 1},
      {"ReferenceRadius", scene, "/joystick/referenceRadius", kPixels, kPixels + 1},
      {"DeadZone", scene, "/joystick/deadZone", 1, 1.01},
      {"StickMultiplier", scene, "/joystick/multiplier", L::kMaxScale, L::kMaxScale + 1},
      {"JoystickOrder", scene, "/joystick/sortingOrder", L::kOrder, L::kOrder + 1},
      {"PlayerInitialAnts", scene, "/player/initialAntCount", L::kAnts, L::kAnts + 1},
      {"ScreenEdgeOffset", scene, "/player/screenEdgeOffset", 0.99, 1},
      {"SpawnPoint", scene, "/player/spawnPoint/*", L::kDistance, L::kDistance + 1},
      {"SpawnPointBelow", scene, "/player/spawnPoint/*", -L::kDistance, -L::kDistance - 1},
      {"TrailPointDistance", scene, "/trail/pointDistance", kSize, kSize + 1},
      {"TrailWidth", scene, "/trail/width", kSize, kSize + 1},
      {"TrailOrder", scene, "/trail/sortingOrder", L::kOrder, L::kOrder + 1},
      {"TrailColour", scene, "/trail/color/*", 1, 1.01},
      {"FoodSize", scene, "/elements/foodSize", kSize, kSize + 1},
      {"GateWidth", scene, "/elements/gateWidth", kSize, kSize + 1},
      {"GateHeight", scene, "/elements/gateHeight", kSize, kSize + 1},
      {"RockSize", scene, "/elements/rockSize", kSize, kSize + 1},
      {"ElementLabelSize", scene, "/elements/labelSize", kSize, kSize + 1},
      {"RewardDuration", scene, "/elements/*Reward/duration", L::kMaxSeconds, L::kMaxSeconds + 1},
      {"RewardDelay", scene, "/elements/*Reward/delay", L::kMaxSeconds, L::kMaxSeconds + 1},
      {"RewardHudScale", scene, "/elements/*Reward/hudScale", L::kMaxScale, L::kMaxScale + 1},
      {"ElementOrder", scene, "/elements/sortingOrder", L::kOrder, L::kOrder + 1},
      {"ScreenColour", scene, "/screens/dimColor/*", 1, 1.01},
      {"SoundIds", scene, "/sounds/*ID", ConfigManager::kMaxSoundId, ConfigManager::kMaxSoundId + 1.0},
      {"WaveStart", kLevels, "/waves/*/startY", L::kDistance, L::kDistance + 1},
      {"WaveEnd", kLevels, "/waves/*/endY", -L::kDistance, -L::kDistance - 1},
      {"ElementX", kLevels, "/waves/*/*/*/at/0", L::kDistance, L::kDistance + 1},
      {"FoodValue", kLevels, "/waves/*/foods/*/value", L::kValue, L::kValue + 1},
      {"GateMultiplier", kLevels, "/waves/*/gates/*/multiplier", L::kMultiplier, L::kMultiplier + 1, 2},
      {"RockPower", kLevels, "/waves/*/rocks/*/power", L::kValue, L::kValue + 1, 2},
      {"RockGold", kLevels, "/waves/*/rocks/*/gold", L::kValue, L::kValue + 1, 2},
      {"ObstaclePower", kLevels, "/waves/*/obstacles/*/power", L::kValue, L::kValue + 1, 1, true},
      {"EnemyAnts", kLevels, "/waves/*/enemies/*/ants", L::kAnts, L::kAnts + 1, 3},
      {"BossAnts", kLevels, "/boss/ants", L::kAnts, L::kAnts + 1, 3},
      {"UpgradeCost", kUpgrades, "/Upgrades/*/Cost", UpgradeBranch::kMaxCost, UpgradeBranch::kMaxCost + 1.0},
      {"UpgradeValue", kUpgrades, "/Upgrades/*/Value", UpgradeBranch::kMaxValue, UpgradeBranch::kMaxValue + 1},
      {"UpgradeStepCost", kUpgrades, "/DefaultUpgrade/Cost", UpgradeBranch::kMaxCost, UpgradeBranch::kMaxCost + 1.0},
      {"UpgradeStepValue", kUpgrades, "/DefaultUpgrade/Value", UpgradeBranch::kMaxValue, UpgradeBranch::kMaxValue + 1},
      {"MaxLevel", kUpgrades, "/MaxLevel", kMaxInt, std::nullopt},
      {"ProductionThreshold",
       {"TuningData/ProductionConfig.json"},
       "/productionDictionary/10/antCount",
       ProductionConfig::kMaxAntCount,
       ProductionConfig::kMaxAntCount + 1.0},
      {"ProductionMeals",
       {"TuningData/ProductionConfig.json"},
       "/productionDictionary/*/meals",
       ProductionConfig::kMaxMeals,
       ProductionConfig::kMaxMeals + 1.0},
  };
  // The three colonies share their fields.
  for (const char* colony : {"player", "enemy", "boss"}) {
    std::string c = colony, p = "/" + c + "/";
    auto add = [&](const char* field, double largest, double beyond) {
      out.push_back({c + "_" + field, scene, p + field, largest, beyond, c == "player" ? 1 : 3});
    };
    add("antLimit", L::kVisibleAnts, L::kVisibleAnts + 1);
    out.back().with = {c == "player"  ? Edit{scene, "/player/initialAntCount", L::kAnts}
                       : c == "enemy" ? Edit{kLevels, "/waves/*/enemies/*/ants", L::kAnts}
                                      : Edit{kLevels, "/boss/ants", L::kAnts}};
    add("powerIndicateLimit", L::kAnts, L::kAnts + 1);
    add("speed", kSpeed, kSpeed + 1);
    add("attackRadius", kSize, kSize + 1);
    add("labelSize", kSize, kSize + 1);
    add("labelOutlineWidth", kSize, kSize + 1);
    add("ant/maxSpeed", kSpeed, kSpeed + 1);
    add("ant/seekForce", kForce, kForce + 1);
    add("ant/seekRadius", kSize, kSize + 1);
    add("ant/avoidForce", kForce, kForce + 1);
    add("ant/avoidRadius", kSize, kSize + 1);
    add("ant/attackRadius", kSize, kSize + 1);
    add("ant/colliderSize", kSize, kSize + 1);
    if (c != "player") {
      add("seekForce", kForce, kForce + 1);
      add("noticeRadius", kSize, kSize + 1);
    }
  }
  for (Limit& limit : out)
    for (char& ch : limit.name)
      if (ch == '/') ch = '_';
  return out;
}

// A saved key at the largest value it reads as such.
struct SavedLimit {
  std::string name;
  const char* key;
  double value;
  bool stage = false;
};

std::vector<SavedLimit> SavedLimits() {
  return {
      {"Gold", PlayerDataHandler::kGold, kMaxInt},
      {"AntCountLevel", PlayerDataHandler::kAntCountLevel, kMaxInt},
      {"MealProductionLevel", PlayerDataHandler::kMealProductionLevel, kMaxInt},
      {"GoldMultiplierLevel", PlayerDataHandler::kGoldMultiplierLevel, kMaxInt},
      {"MealMultiplierLevel", PlayerDataHandler::kMealMultiplierLevel, kMaxInt},
      {"MealMultiplierLevelOfABillion", PlayerDataHandler::kMealMultiplierLevel, 1e9},
      {"Stage", PlayerDataHandler::kStage, kMaxInt, true},
      {"Wave", PlayerDataHandler::kWave, kMaxInt},
      {"WaveIndex", PlayerDataHandler::kWaveIndex, kMaxInt, true},
      {"Difficulty", PlayerDataHandler::kDifficulty, PlayerDataHandler::kMaxDifficulty, true},
      {"LoseCounter", PlayerDataHandler::kLoseCounter, kMaxInt},
  };
}

// The real scene from a copy of the assets, played with a finger on the stick.
class DataLimitsPlay : public testing_support::GameSceneFixture {
 protected:
  void Load(const fs::path& root) {
    auto scene = std::make_shared<Tunnelwick::App::GameScene>(root);
    engine::SceneManager::LoadScene(
        engine::SceneManager::AddScene("Game", [scene](engine::Scene& s) { scene->Build(s); }));
    Frame();
    services.publisher->ReportReady();
    Frame();
  }

  // From the main screen: start, then steer for `frames` frames toward the food and rocks ahead,
  // or, from the tutorial's third wave on, into the enemies and obstacles.
  void Play(int frames, int wave) {
    using Policy = Tunnelwick::App::HeadlessGame::Policy;
    Policy policy = wave >= 3 ? Policy::Charge : Policy::Collect;
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GameState(), GameManager::State::NotStarted);
    Tap(Tunnelwick::Managers::UIManager::Instance()->startButton->transform());
    ASSERT_TRUE(game->GameState() == GameManager::State::Playing || game->GameState() == GameManager::State::BossFight);
    Frame();  // a frame without a finger, so that the stick takes the next one
    input->QueueFingerDown(0, kStick);
    Frame();
    // Every frame is played, also after the end: the limits must hold on the end screen too.
    for (int i = 0; i < frames; ++i) {
      Tunnelwick::ColonySystem::PlayerColony* colony = game->PlayerColony();
      if (colony && game->GameState() != GameManager::State::End)
        input->QueueFingerMove(0, PushToward(policy, *colony));
      Frame();
    }
    input->QueueFingerUp(0, kStick);
    Frame();
    EXPECT_NE(game->GameState(), GameManager::State::NotStarted);
  }

  // The save a run starts from: a wave of the tutorial, or stage 1 once both tutorials are done
  // (the shop's would lock the start button).
  static void Start(int wave, bool stage) {
    PlayerDataHandler::SetIsFirstPlayTutorialDone(stage);
    PlayerDataHandler::SetIsFirstUpgradeTutorialDone(stage);
    PlayerDataHandler::SetProgression({1, wave});
  }
};

constexpr int kFrames = 900;

class LargestAccepted : public DataLimitsPlay, public testing::WithParamInterface<Limit> {};

TEST_P(LargestAccepted, PlaysNineHundredFrames) {
  const Limit& limit = GetParam();
  Assets assets;
  bool any = false;
  for (const std::string& file : limit.files)
    any |= assets.Set(file, limit.path, Number(limit.largest), false).has_value();
  ASSERT_TRUE(any) << limit.path << " names nothing";
  for (const Edit& edit : limit.with)
    for (const std::string& file : edit.files) assets.Set(file, edit.path, Number(edit.value), false);
  Start(limit.wave, limit.stage);
  Load(assets.root());
  Play(kFrames, limit.wave);
}

TEST_P(LargestAccepted, AndJustBeyondIsRefusedNamingTheFileAndTheField) {
  const Limit& limit = GetParam();
  if (!limit.beyond) {
    // The largest of its type: nothing a file can hold lies beyond it.
    EXPECT_EQ(limit.largest, kMaxInt);
    return;
  }
  Assets assets;
  for (const std::string& file : limit.files) {
    std::optional<std::string> field = assets.Set(file, limit.path, Number(*limit.beyond), true);
    if (!field) continue;
    try {
      Tunnelwick::App::GameScene scene(assets.root());
      ADD_FAILURE() << *limit.beyond << " at " << file << " " << *field << " loaded";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), assets.root() / file);
      EXPECT_EQ(e.field(), *field);
      EXPECT_NE(std::string(e.what()).find("must be between"), std::string::npos) << e.what();
    }
    return;
  }
  ADD_FAILURE() << limit.path << " names nothing";
}

INSTANTIATE_TEST_SUITE_P(Data, LargestAccepted, testing::ValuesIn(Limits()),
                         [](const testing::TestParamInfo<Limit>& info) { return info.param.name; });

// A list of the data at its limit: `make(i)` is its i-th element.
struct ListLimit {
  std::string name;
  std::string file;
  std::string path;  // a JSON pointer, without "*"
  std::size_t limit;
  std::function<json(std::size_t)> make;
  std::string field;  // as the loader names it
};

std::vector<ListLimit> ListLimits() {
  // Spread over the first wave of the tutorial, which runs from 0 down to -22.
  auto at = [](std::size_t i) {
    return json::array({-4.0 + 0.008 * static_cast<double>(i), -1.0 - 0.02 * static_cast<double>(i % 1000)});
  };
  json wave = {
      {"name", "More"}, {"startY", 0}, {"endY", -22}, {"foods", json::array({{{"at", {0, -3}}, {"value", 2}}})}};
  return {
      {"Sprites", kScene, "/sprites", L::kSprites,
       [](std::size_t i) {
         return json{{"name", "Extra" + std::to_string(i)},
                     {"texture", "Sprites/Elements/Food.png"},
                     {"size", {128, 128}},
                     {"pixelsPerUnit", 200}};
       },
       "sprites"},
      {"Stages", kScene, "/levels/stages", L::kStages, [](std::size_t i) { return kLevels[1 + i % 3]; },
       "levels.stages"},
      {"MineSounds", kScene, "/sounds/mineSounds", ConfigManager::kMaxMineSounds,
       [](std::size_t) { return "Sounds/Mine1.wav"; }, "sounds.mineSounds"},
      {"Waves", kTutorial, "/waves", L::kWaves, [wave](std::size_t) { return wave; }, "waves"},
      {"Foods", kTutorial, "/waves/0/foods", L::kElements,
       [at](std::size_t i) {
         return json{{"at", at(i)}, {"value", 2}};
       },
       "waves[0].foods"},
      {"Gates", kTutorial, "/waves/0/gates", L::kElements,
       [at](std::size_t i) {
         return json{{"at", at(i)}, {"multiplier", 2}};
       },
       "waves[0].gates"},
      {"Rocks", kTutorial, "/waves/0/rocks", L::kElements,
       [at](std::size_t i) {
         return json{{"at", at(i)}, {"power", 2}, {"gold", 5}};
       },
       "waves[0].rocks"},
      {"Obstacles", kTutorial, "/waves/0/obstacles", L::kElements,
       [at](std::size_t i) {
         return json{{"at", at(i)}, {"power", 1}};
       },
       "waves[0].obstacles"},
      {"Enemies", kTutorial, "/waves/0/enemies", L::kEnemies,
       [at](std::size_t i) {
         return json{{"at", at(i)}, {"ants", 3}};
       },
       "waves[0].enemies"},
  };
}

void FillList(const Assets& assets, const ListLimit& list, std::size_t count) {
  json doc = assets.Read(list.file);
  json& node = doc[json::json_pointer(list.path)];
  json items = json::array();
  // The list's own elements first, so that the scene keeps what it names.
  if (node.is_array()) items = node;
  while (items.size() < count) items.push_back(list.make(items.size()));
  while (items.size() > count) items.erase(items.end() - 1);
  node = items;
  assets.Write(list.file, doc);
}

class ListAtItsLimit : public DataLimitsPlay, public testing::WithParamInterface<ListLimit> {};

TEST_P(ListAtItsLimit, PlaysNineHundredFrames) {
  Assets assets;
  FillList(assets, GetParam(), GetParam().limit);
  Load(assets.root());
  Play(kFrames, 1);
}

TEST_P(ListAtItsLimit, AndOneElementMoreIsRefusedNamingTheFileAndTheField) {
  Assets assets;
  FillList(assets, GetParam(), GetParam().limit + 1);
  try {
    Tunnelwick::App::GameScene scene(assets.root());
    ADD_FAILURE() << "loaded";
  } catch (const DataError& e) {
    EXPECT_EQ(e.file(), assets.root() / GetParam().file);
    EXPECT_EQ(e.field(), GetParam().field);
    EXPECT_NE(std::string(e.what()).find("at most " + std::to_string(GetParam().limit) + " are allowed"),
              std::string::npos)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Data, ListAtItsLimit, testing::ValuesIn(ListLimits()),
                         [](const testing::TestParamInfo<ListLimit>& info) { return info.param.name; });

// A runaway file: the list is refused by its length, before anything is read from its elements.
TEST(DataLimitsTest, AMillionFoodsInAWaveAreRefused) {
  Assets assets;
  std::string foods;
  for (int i = 0; i < 1000000; ++i) foods += i ? R"(,{"at":[0,-3],"value":2})" : R"({"at":[0,-3],"value":2})";
  std::ofstream(assets.root() / kTutorial, std::ios::trunc)
      << R"({"name": "Many", "boss": {"ants": 6}, "waves": [{"name": "Feast", "startY": 0, "endY": -22, "foods": [)"
      << foods << "]}]}";
  try {
    Tunnelwick::App::GameScene scene(assets.root());
    ADD_FAILURE() << "loaded";
  } catch (const DataError& e) {
    EXPECT_EQ(e.field(), "waves[0].foods");
    EXPECT_NE(std::string(e.what()).find("holds 1000000 elements"), std::string::npos) << e.what();
  }
}

// The reward sprites' size in the HUD has one source: the scene file's hudScale.
TEST_F(DataLimitsPlay, TheRewardSpritesFlyAtTheScenesHudScale) {
  Assets assets;
  assets.Set(kScene, "/elements/foodReward/hudScale", 0.3, false);
  assets.Set(kScene, "/elements/goldReward/hudScale", 0.45, false);
  auto data = SceneData::Load(assets.root());
  Tunnelwick::App::GamePrefabs prefabs(data);
  Tunnelwick::Level::Stage tutorial = prefabs.MakeStage(data->tutorial);
  // The first wave has food, the second a rock.
  auto* feast = tutorial.Waves[0].TemplateComponent<Tunnelwick::Level::Wave>();
  auto* gate = tutorial.Waves[1].TemplateComponent<Tunnelwick::Level::Wave>();
  ASSERT_FALSE(feast->foods.empty());
  ASSERT_FALSE(gate->rocks.empty());
  auto* meal = feast->foods[0]->foodReward.TemplateComponent<Tunnelwick::SpriteTarget>();
  auto* gold = gate->rocks[0]->goldReward.TemplateComponent<Tunnelwick::SpriteTarget>();
  ASSERT_NE(meal, nullptr);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(meal->hudScale, 0.3f);
  EXPECT_EQ(gold->hudScale, 0.45f);
}

class LargestSaved : public DataLimitsPlay, public testing::WithParamInterface<SavedLimit> {};

TEST_P(LargestSaved, PlaysNineHundredFrames) {
  const SavedLimit& saved = GetParam();
  auto& store = *static_cast<engine::SqliteKeyValueStore*>(services.store);
  if (saved.stage) Start(1, true);
  if (saved.key == std::string(PlayerDataHandler::kDifficulty))
    store.SetFloat(saved.key, static_cast<float>(saved.value));
  else store.SetInt(saved.key, static_cast<int>(saved.value));
  LoadGame();
  Play(kFrames, saved.stage ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(Saves, LargestSaved, testing::ValuesIn(SavedLimits()),
                         [](const testing::TestParamInfo<SavedLimit>& info) { return info.param.name; });

}  // namespace
