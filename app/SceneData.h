#pragma once
// Everything the game scene is built from, read and checked once, before the app opens a window: the
// scene file (assets/Scenes/Game.json: sprites, camera, background, joystick, colonies, trail,
// level elements, sounds, screens, layout) and the level files it names (assets/Levels/: the tutorial
// stage and the stages in cycle order). A broken file stops start-up with a DataError naming the
// file and the field.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/TuningData/TuningTables.h"
#include "app/DataLimits.h"
#include "app/HudLayout.h"
#include "app/LevelElements.h"
#include "app/PrefabParts.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/render/Sprite.h"

namespace engine {
class JsonReader;
}

namespace Tunnelwick::App {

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
  float labelOutlineWidth;  // world units; the edge round the label's glyphs
  engine::Color labelOutlineColor;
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

struct CameraValues {
  float orthographicSize;
  engine::Color backgroundColor;
};

// The soil: the surface piece over the first tile, and the tile the level repeats downwards.
struct BackgroundValues {
  SpritePtr top, tile;
  int sortingOrder;  // the surface one higher
};

struct JoystickValues {
  SpritePtr ring, knob;
  engine::Color color;  // ring and knob: see-through, so the colony shows under the stick
  engine::Vector2Int referenceScreen;
  float referenceRadius, deadZone, multiplier;
  bool dynamic;
  int sortingOrder;  // the knob one higher
};

struct TrailValues {
  float pointDistance, width;
  engine::Color color;
  int sortingOrder;
};

// One wave's contents: its elements at local positions (the start line at startY, the level
// running down), in the order of ElementKinds() and, within a kind, of the file.
struct WaveDef {
  std::string name;
  float startY, endY;
  std::vector<ElementDef> elements;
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
  using Limits = DataLimits;

  std::filesystem::path assetRoot;
  CameraValues camera;
  BackgroundValues background;
  JoystickValues joystick;
  PlayerValues player;
  EnemyValues enemy, boss;
  TrailValues trail;
  ElementValues elements;
  ScreenValues screens;
  HudLayout layout;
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
