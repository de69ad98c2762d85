#pragma once
// The game scene the app loads, assembled from its scene file (assets/Scenes/Game.json): the
// camera rig with the main camera and the camera manager, the screen manager, the joystick with
// its manager, and the endless soil background. Every tunable value comes from the file; a broken
// file stops start-up with a DataError naming the file and the field.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2Int.h"

namespace engine {
class Scene;
}

namespace Tunnelwick::App {

class GameScene {
 public:
  // Reads and checks the scene file now, so a bad one fails before the window opens.
  explicit GameScene(const std::filesystem::path& assetRoot);
  ~GameScene();
  GameScene(GameScene&&) noexcept;
  GameScene& operator=(GameScene&&) noexcept;

  // Builds the scene's objects; the scene builder the app registers.
  void Build(engine::Scene& scene) const;

  // The scene file, relative to the asset folder.
  static constexpr const char* kFile = "Scenes/Game.json";

 private:
  struct Values;
  std::shared_ptr<const Values> _values;
};

}  // namespace Tunnelwick::App
