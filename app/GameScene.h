#pragma once
// The game scene the app loads, assembled from its scene file (assets/Scenes/Game.json) and the
// level files it names: the camera rig with the main camera and the camera manager, the managers
// (screen, joystick, run, configuration, tutorial, start-up gate), the endless soil background,
// the spawn point and the trail, and the canvas with the screens and the HUD. Every tunable value
// comes from the files; a broken file stops start-up with a DataError naming the file and the
// field.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Scene;
}

namespace Tunnelwick::App {

class GameScene {
 public:
  // Reads and checks the scene and level files now; the app makes the scene before it opens a
  // window, so a broken file never opens one.
  explicit GameScene(const std::filesystem::path& assetRoot);
  ~GameScene();
  GameScene(GameScene&&) noexcept;
  GameScene& operator=(GameScene&&) noexcept;

  // Builds the scene's objects; the scene builder the app registers.
  void Build(engine::Scene& scene) const;

  // The scene file, relative to the asset folder.
  static constexpr const char* kFile = "Scenes/Game.json";

 private:
  struct State;
  std::shared_ptr<const State> _state;
};

}  // namespace Tunnelwick::App
