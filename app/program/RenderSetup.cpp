/*
 * Picks the drawing device for a run and later passes screenshot requests to the device held by
 * the engine's renderer.
 */
#include "app/program/RenderSetup.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace Tunnelwick::App {

std::unique_ptr<engine::RenderDevice> RenderSetup::MakeDevice(SDL_Window* window,
                                                              const std::filesystem::path& assetRoot, bool software) {
  // The window alone decides: when it is null, the asset root and the software flag play no part.
  if (window)
    return std::make_unique<engine::SdlRenderDevice>(window, assetRoot,
                                                     engine::SdlRenderDevice::Options{.software = software});
  return std::make_unique<engine::RecordingRenderDevice>();
}

bool RenderSetup::SaveScreenshot(engine::Engine& engine, const std::filesystem::path& file) {
  // An engine without a Renderer installed takes the error path below; otherwise the result is the
  // device's own.
  if (auto* renderer = engine.Find<engine::Renderer>()) return renderer->device().SaveScreenshot(file);
  engine::Log::Error("No screenshot written to " + file.string() + ": nothing is drawn");
  return false;
}

}  // namespace Tunnelwick::App
