#include "app/RenderSetup.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"

// RENDERER: app/CMakeLists.txt sets TW_APP_HAS_RENDERER once the renderer and its two devices are
// in the tree; until then the app runs without drawing. The switch and the #else branches can go
// when they are.
#if TW_APP_HAS_RENDERER
#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/render/Renderer.h"
#endif

namespace Tunnelwick::App {

bool RenderSetup::Available() { return TW_APP_HAS_RENDERER != 0; }

bool RenderSetup::Install(engine::Engine& engine, SDL_Window* window, const std::filesystem::path& assetRoot,
                          bool software) {
#if TW_APP_HAS_RENDERER
  std::unique_ptr<engine::RenderDevice> device;
  if (window) device = std::make_unique<engine::SdlRenderDevice>(window, assetRoot, engine::SdlRenderDevice::Options{.software = software});
  else device = std::make_unique<engine::RecordingRenderDevice>();
  engine.Install(std::make_unique<engine::Renderer>(std::move(device)));
  return true;
#else
  (void)engine;
  (void)window;
  (void)assetRoot;
  (void)software;
  return false;
#endif
}

bool RenderSetup::SaveScreenshot(engine::Engine& engine, const std::filesystem::path& file) {
#if TW_APP_HAS_RENDERER
  if (auto* renderer = engine.Find<engine::Renderer>()) return renderer->device().SaveScreenshot(file);
#else
  (void)engine;
#endif
  engine::Log::Error("No screenshot written to " + file.string() + ": nothing is drawn in this build");
  return false;
}

}  // namespace Tunnelwick::App
