#pragma once
// The ranges the scene's loader (SceneData) holds each number and list to: far beyond any level
// a designer makes, and narrow enough that the game's sums and conversions cannot overflow and
// that a runaway file is refused before anything is built from it. Bounds are inclusive. The
// sounds and the tuning tables have their own (ConfigManager, UpgradeBranch, ProductionConfig).
#include <cstddef>

namespace Tunnelwick::App {

struct DataLimits {
  static constexpr std::size_t kSprites = 1000;   // in the scene file
  static constexpr std::size_t kStages = 100;     // level files
  static constexpr std::size_t kWaves = 1000;     // in a level file
  static constexpr std::size_t kElements = 1000;  // foods, gates, rocks or obstacles of one wave
  static constexpr std::size_t kEnemies = 100;    // enemy colonies of one wave
  static constexpr int kPixels = 16384;           // a picture's or the reference screen's side
  static constexpr float kMinPixelsPerUnit = 1.0f, kMaxPixelsPerUnit = 10000.0f;
  static constexpr int kOrder = 10000;                            // a sorting order, either sign
  static constexpr float kDistance = 1000.0f;                     // a place's x or y, either sign, world units
  static constexpr float kMinSize = 0.01f, kMaxSize = 100.0f;     // sizes, radii, distances, world units
  static constexpr float kMinSpeed = 0.01f, kMaxSpeed = 1000.0f;  // world units per second
  static constexpr float kMinForce = 0.01f, kMaxForce = 10000.0f;
  static constexpr float kMinSeconds = 0.01f, kMaxSeconds = 60.0f;
  static constexpr float kMinScale = 0.01f, kMaxScale = 100.0f;
  static constexpr std::size_t kCurveKeys = 1000;  // keys of a curve in the scene file
  static constexpr float kMaxSlope = 10000.0f;     // a curve key's tangent, either sign
  static constexpr int kAnts = 1000000;            // a colony's strength at its start
  static constexpr int kVisibleAnts = 300;         // a colony's limit of ants on screen
  static constexpr int kValue = 1000000;           // a food's meals, a rock's power or gold
  static constexpr int kMultiplier = 1000;         // a gate's factor
};

}  // namespace Tunnelwick::App
