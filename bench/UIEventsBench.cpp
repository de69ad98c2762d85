// Cost of a finger going down on no UI element, which searches the world for an object that takes
// its drags, with `count` world objects carrying a collider (none of them listening): one frame
// with the press and one with the release, against the same two frames without a finger.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/backends/box2d/Box2DPhysicsWorld2D.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace {

void Run(benchmark::State& state, bool press) {
  engine::Engine e;
  e.Install<engine::PhysicsWorld2D>(std::make_unique<engine::Box2DPhysicsWorld2D>());
  e.Install(std::make_unique<engine::Display>(engine::Vector2Int{1080, 1920}));
  auto& input = e.Install(std::make_unique<engine::InputSystem>());
  e.Install(std::make_unique<engine::EventSystem>());
  auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->transform()->SetPosition(engine::Vector3{0, 0, -10});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* go = engine::GameObject::Create("ant");
    go->transform()->SetPosition(
        engine::Vector3{static_cast<float>(i % 40) * 0.2f - 4, static_cast<float>(i / 40) * 0.2f - 4, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 0.1f});
  }
  e.Tick(1.0f / 60.0f);
  for (auto _ : state) {
    if (press) input.QueueFingerDown(0, {540, 960});
    e.Tick(1.0f / 60.0f);
    if (press) input.QueueFingerUp(0, {540, 960});
    e.Tick(1.0f / 60.0f);
  }
}

void BM_PressOnTheWorld(benchmark::State& state) { Run(state, true); }
// The same two frames without a finger, for the difference.
void BM_TwoFramesWithoutPress(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_PressOnTheWorld)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoFramesWithoutPress)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
