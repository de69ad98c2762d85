#pragma once
// The app's one contact with the engine's renderer: it installs the Renderer with the device the
// run calls for and asks it for screenshots.
#include <filesystem>
#include <memory>

struct SDL_Window;

namespace engine {
class Engine;
class RenderDevice;
}  // namespace engine

namespace Tunnelwick::App {

class RenderSetup {
 public:
  RenderSetup() = delete;

  // The device the run calls for: drawing into `window` with SDL's renderer (its software one
  // when `software`), textures read under `assetRoot`; without a window, recording what it would
  // draw.
  static std::unique_ptr<engine::RenderDevice> MakeDevice(SDL_Window* window, const std::filesystem::path& assetRoot,
                                                          bool software);
  // Writes the last frame drawn as a PNG; false, with the reason logged, when it cannot.
  static bool SaveScreenshot(engine::Engine& engine, const std::filesystem::path& file);
};

}  // namespace Tunnelwick::App
