/*
 * Picks the device that everything is drawn through and gives it to the engine inside a Renderer,
 * which then owns it; screenshots go through that same device.
 */
#include "app/RenderSetup.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace Tunnelwick::App {

// A null `window` selects the recording device, and `assetRoot` and `software` then have no
// effect.
void RenderSetup::Install(engine::Engine& engine, SDL_Window* window, const std::filesystem::path& assetRoot,
                          bool software) {
  std::unique_ptr<engine::RenderDevice> device;
  if (window)
    device = std::make_unique<engine::SdlRenderDevice>(window, assetRoot, engine::SdlRenderDevice::Options{.software = software});
  else
    device = std::make_unique<engine::RecordingRenderDevice>();
  engine.Install(std::make_unique<engine::Renderer>(std::move(device)));
}

// Needs Install to have run on this engine; without a Renderer it logs the file name and returns
// false.
bool RenderSetup::SaveScreenshot(engine::Engine& engine, const std::filesystem::path& file) {
  if (auto* renderer = engine.Find<engine::Renderer>()) return renderer->device().SaveScreenshot(file);
  engine::Log::Error("No screenshot written to " + file.string() + ": nothing is drawn");
  return false;
}

}  // namespace Tunnelwick::App
