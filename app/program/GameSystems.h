#pragma once
// The engine systems the game runs on, installed in one place so that the app, the headless
// playtests, the tools and the benchmarks run the same engine: display, touch input, physics,
// animation, the store's checkpoints, the renderer with the given device, the UI event system and
// the tweens. A window, when there is one, is installed before this, so that its input step feeds
// the InputSystem's.
#include <memory>

#include "engine/core/Vector2Int.h"

namespace engine {
class Engine;
class RenderDevice;
}  // namespace engine

namespace Tunnelwick::App {

void InstallGameSystems(engine::Engine& engine, engine::Vector2Int displaySize,
                        std::unique_ptr<engine::RenderDevice> device);

}  // namespace Tunnelwick::App
