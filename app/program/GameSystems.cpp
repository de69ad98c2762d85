/*
 * Builds the systems one by one and moves each into the engine, which owns it from then on; the
 * renderer in turn takes over the given device, so the caller's pointer is spent.
 */
#include "app/program/GameSystems.h"

#include "app/SortingOrders.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/backends/box2d/Box2DPhysicsWorld2D.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/storage/StoreCheckpoints.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"

namespace Tunnelwick::App {

void InstallGameSystems(engine::Engine& engine, engine::Vector2Int displaySize,
                        std::unique_ptr<engine::RenderDevice> device) {
  using namespace engine;
  engine.Install(std::make_unique<Display>(displaySize));
  engine.Install(std::make_unique<InputSystem>());
  // Registered under the interface type, so other code can look physics up without naming Box2D.
  engine.Install<PhysicsWorld2D>(std::make_unique<Box2DPhysicsWorld2D>());
  engine.Install(std::make_unique<AnimationSystem>());
  engine.Install(std::make_unique<StoreCheckpoints>());
  // Install returns the system it was given, which lets the sorting layers be set here.
  engine.Install(std::make_unique<Renderer>(std::move(device))).SetSortingLayers({"Default"}, {kAboveUILayer});
  engine.Install(std::make_unique<EventSystem>());
  engine.Install(std::make_unique<TweenSystem>());
}

}  // namespace Tunnelwick::App
