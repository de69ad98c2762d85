#pragma once
// Everything the game scene is built from, read and checked once, before the app opens a window: the
// scene file (assets/Scenes/Game.json: sprites, camera, background, joystick, colonies, trail,
// level elements, sounds, screens) and the level files it names (assets/Levels/: the tutorial
// stage and the stages in cycle order). A broken file stops start-up with a DataError naming the
// file and the field.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/TuningData/TuningTables.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/render/Sprite.h"

namespace engine {
class JsonReader;
}

namespace Tunnelwick::App {

using SpritePtr = std::shared_ptr<const engine::Sprite>;

struct AntValues {
  float maxSpeed, seekForce, seekRadius, avoidForce, avoidRadius, attackRadius;
  SpritePtr sprite;
  float colliderSize;  // side of the box that touches trigger areas, world units
  engine::Color dustColor, deathColor;
};

struct ColonyValues {
  int initialAntCount, antLimit, powerIndicateLimit;
  float speed, attackRadius;
  AntValues ant;
  float labelSize;  // world units of a line
  engine::Color labelColor;
};

struct EnemyValues {
  ColonyValues colony;
  float seekForce, noticeRadius;
};

struct PlayerValues {
  ColonyValues colony;
  float screenEdgeOffset;
  engine::Vector2 spawnPoint;
};

struct TrailValues {
  float pointDistance, width;
  engine::Color color;
  int sortingOrder;
};

struct FlightValues {
  SpritePtr sprite;
  float duration, delay;
  float hudScale;  // the scale the flight gives the sprite in the HUD, which the world copy starts at
};

struct ElementValues {
  SpritePtr food, gate, rock, obstacle, labelFrame, checkpoint, alert, spark;
  float foodSize, gateWidth, gateHeight, rockSize;  // trigger boxes, world units
  float labelSize;
  FlightValues foodReward, goldReward;
  engine::Color foodEffect, rockEffect, obstacleEffect;
  int sortingOrder;
};

// One wave's contents, at local positions (the start line at startY, the level running down).
struct WaveDef {
  struct Food { engine::Vector2 at; int value; };
  struct Gate { engine::Vector2 at; int multiplier; };
  struct Rock { engine::Vector2 at; int power, gold; bool obstacle; };
  struct Enemy { engine::Vector2 at; int ants; };
  std::string name;
  float startY, endY;
  std::vector<Food> foods;
  std::vector<Gate> gates;
  std::vector<Rock> rocks;
  std::vector<Enemy> enemies;
};

struct StageDef {
  std::string name;
  std::vector<WaveDef> waves;
  int bossAnts;
};

struct ScreenValues {
  SpritePtr button, buttonBlue, settingsIcon, goldIcon, foodIcon, panel, ribbonVictory, ribbonDefeat, confetti,
      barBackground, barFill, marker, markerActive, markerBoss, tick, foodBar, foodBarFill, countdownFill, splash,
      buttonGrey, soundOn, soundOff, hapticOn, hapticOff, upgradeAnts, upgradeProduction, upgradeGold, upgradeMeal,
      shopEntry;
  engine::Color textColor, dimColor;
  std::string privacyPolicyUrl;
};

// The tutorials' pointing hand.
struct HandValues {
  SpritePtr sprite;
  engine::Vector2 tip;  // the fingertip in the sprite's pixels from its top left: where the hand points
  float tapScale;
  engine::AnimationCurve tapCurve;  // over 0..1: 0 the rest size, 1 the full press
};

// The camera's ValueByScreenRatio: a value per screen shape, handed to the listener the file names.
struct ScreenRatioValues {
  float wideValue, normalValue, longValue, longestValue;
  std::string listener;  // one of kListeners
  // "ScreenManager.HandleScreenRatio": the camera's orthographic size as a share of the reference
  // 9.6, so that a long screen shows the level's whole width.
  static constexpr const char* kHandleScreenRatio = "ScreenManager.HandleScreenRatio";
};

struct SceneData {
  // The ranges the loader holds each number and list to: far beyond any level a designer makes,
  // and narrow enough that the game's sums and conversions cannot overflow and that a runaway
  // file is refused before anything is built from it. Bounds are inclusive. The sounds and the
  // tuning tables have their own (ConfigManager, UpgradeBranch, ProductionConfig).
  struct Limits {
    static constexpr std::size_t kSprites = 1000;   // in the scene file
    static constexpr std::size_t kStages = 100;     // level files
    static constexpr std::size_t kWaves = 1000;     // in a level file
    static constexpr std::size_t kElements = 1000;  // foods, gates, rocks or obstacles of one wave
    static constexpr std::size_t kEnemies = 100;    // enemy colonies of one wave
    static constexpr int kPixels = 16384;           // a picture's or the reference screen's side
    static constexpr float kMinPixelsPerUnit = 1.0f, kMaxPixelsPerUnit = 10000.0f;
    static constexpr int kOrder = 10000;            // a sorting order, either sign
    static constexpr float kDistance = 1000.0f;     // a place's x or y, either sign, world units
    static constexpr float kMinSize = 0.01f, kMaxSize = 100.0f;  // sizes, radii, distances, world units
    static constexpr float kMinSpeed = 0.01f, kMaxSpeed = 1000.0f;  // world units per second
    static constexpr float kMinForce = 0.01f, kMaxForce = 10000.0f;
    static constexpr float kMinSeconds = 0.01f, kMaxSeconds = 60.0f;
    static constexpr float kMinScale = 0.01f, kMaxScale = 100.0f;
    static constexpr std::size_t kCurveKeys = 1000;  // keys of a curve in the scene file
    static constexpr float kMaxSlope = 10000.0f;    // a curve key's tangent, either sign
    static constexpr int kAnts = 1000000;        // a colony's strength at its start
    static constexpr int kVisibleAnts = 300;     // a colony's limit of ants on screen
    static constexpr int kValue = 1000000;       // a food's meals, a rock's power or gold
    static constexpr int kMultiplier = 1000;     // a gate's factor
  };

  std::filesystem::path assetRoot;
  float orthographicSize;
  engine::Color background;
  SpritePtr topTile, tile;
  int backgroundOrder;
  SpritePtr ring, knob;
  engine::Vector2Int referenceScreen;
  float referenceRadius, deadZone, multiplier;
  bool dynamic;
  int joystickOrder;
  PlayerValues player;
  EnemyValues enemy, boss;
  TrailValues trail;
  ElementValues elements;
  ScreenValues screens;
  HandValues hand;
  ScreenRatioValues screenRatio;
  // The sound fields of ConfigManager (read when the scene is built) and the tuning tables.
  std::shared_ptr<const engine::JsonReader> sounds;
  std::shared_ptr<const TuningData::TuningTables> tables;
  StageDef tutorial;
  std::vector<StageDef> stages;

  // Reads the scene file and the level files under `assetRoot`; throws engine::DataError.
  static std::shared_ptr<const SceneData> Load(const std::filesystem::path& assetRoot);
  // One level file; public so that level files can be checked on their own.
  static StageDef LoadStage(const engine::JsonReader& doc);
};

}  // namespace Tunnelwick::App
