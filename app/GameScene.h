#pragma once
// The scene the app loads: for now a boot scene, a camera over the soil background, so that a
// frame shows the game's ground. The game scene (screens, joystick, camera rig) replaces it here.
#include "engine/core/Color.h"
#include "engine/core/Vector2Int.h"

namespace engine {
class Scene;
}

namespace Tunnelwick::App {

class GameScene {
 public:
  GameScene() = delete;

  // Half the visible height in world units: the reference 1080 x 1920 screen shows 10.8 x 19.2.
  static constexpr float kOrthographicSize = 9.6f;
  static constexpr float kPixelsPerUnit = 100.0f;
  // The soil tile's asset path (under the asset folder, where the renderer reads it) and its size
  // in pixels.
  static constexpr const char* kSoilTile = "Sprites/Background/Soil.png";
  static constexpr engine::Vector2Int kSoilTileSize{1080, 1920};
  // The soil's plain colour, which the tile's edges have: the camera clears to it.
  static constexpr engine::Color kSoilColor{138 / 255.0f, 90 / 255.0f, 54 / 255.0f};

  // Builds the scene's objects: the main camera, and soil tiles side by side across its view
  // (one screen of the reference aspect, more on a wider window).
  static void Build(engine::Scene& scene);
};

}  // namespace Tunnelwick::App
