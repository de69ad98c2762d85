// The swarm step, the game's hot path: two colonies of N ants each that fight until one is
// wiped, and one colony of 500 ants taking an obstacle's loss of 600 strength. Headless, seeded,
// fixed 1/60 s frames; each frame is one whole engine frame (physics, animators, swarm steps).
// Reported per case: the median, the 90th percentile and the worst frame in milliseconds, and the
// frames simulated. The worst frames come first, while a freshly spawned swarm is still packed
// and every ant has many neighbours inside its separation radius.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"
#include "app/ColonyTemplates.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/backends/box2d/Box2DPhysicsWorld2D.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Objects.h"

namespace {

using Tunnelwick::ColonySystem::Ant;
using Tunnelwick::ColonySystem::Colony;

constexpr float kFrame = 1.0f / 60.0f;

// The game's ant, built by its own template, with the steering these figures were first measured with.
engine::Prefab AntPrefab() {
  return Tunnelwick::App::AntPrefab({.maxSpeed = 1.5f,
                                     .seekForce = 3.0f,
                                     .avoidForce = 2.0f,
                                     .avoidRadius = 0.45f,
                                     .attackRadius = 0.3f,
                                     .layer = Tunnelwick::App::kAntLayer,
                                     .controller = Tunnelwick::App::AntController(),
                                     .colliderSize = 0.2f});
}

engine::Prefab ColonyPrefab(const char* name, int ants, const engine::Prefab& ant) {
  return engine::Prefab(name, [=] {
    auto* go = engine::GameObject::Create(name);
    Tunnelwick::App::SetUpColony(go->AddComponent<Colony>(), {.initialAntCount = ants, .antLimit = ants}, ant);
    return go;
  });
}

struct Frames {
  std::vector<double> ms;
  void Report(benchmark::State& state) {
    if (ms.empty()) return;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p90_ms"] = sorted[sorted.size() * 9 / 10];
    state.counters["worst_ms"] = sorted.back();
    state.counters["frames"] = static_cast<double>(sorted.size());
  }
};

double TimedTick(engine::Engine& e) {
  auto start = std::chrono::steady_clock::now();
  e.Tick(kFrame);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Setup() {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

// The headless engine as the game assembles it: animation and the physics world.
void Assemble(engine::Engine& e) {
  e.Install(std::make_unique<engine::AnimationSystem>());
  e.Install<engine::PhysicsWorld2D>(std::make_unique<engine::Box2DPhysicsWorld2D>());
  engine::Physics2D::SetLayerName(Tunnelwick::App::kAntLayer, "Ant");
  engine::Physics2D::IgnoreLayerCollision(Tunnelwick::App::kAntLayer, Tunnelwick::App::kAntLayer);
}

// range(0): ants per side; range(1): 1 with the spatial index, 0 with the plain walk.
void BM_SwarmFight(benchmark::State& state) {
  Setup();
  const int n = static_cast<int>(state.range(0));
  const bool indexed = state.range(1) != 0;
  Frames frames;
  for (auto _ : state) {
    state.PauseTiming();
    frames.ms.clear();
    engine::Random::InitState(7);
    {
      engine::Engine e;
      Assemble(e);
      engine::Prefab ant = AntPrefab();
      // The stronger red colony wins; the distance lets the swarms meet within a second or two.
      float gap = 2.0f + 0.05f * static_cast<float>(n) / 10.0f;
      Colony* red =
          engine::Instantiate(ColonyPrefab("red", n, ant), engine::Vector3(-gap / 2, 0, 0))->GetComponent<Colony>();
      Colony* blue =
          engine::Instantiate(ColonyPrefab("blue", n, ant), engine::Vector3(gap / 2, 0, 0))->GetComponent<Colony>();
      red->SetUseSpatialIndex(indexed);
      blue->SetUseSpatialIndex(indexed);
      red->AddTarget(blue);
      blue->AddTarget(red);
      engine::Ref<Colony> redRef(red), blueRef(blue);
      for (int i = 0; i < 3; ++i) e.Tick(kFrame);  // the start ants appear
      red->MakeAntsAggressive();
      blue->MakeAntsAggressive();
      red->UpdatePower(red->Power() * 1.25f);
      state.ResumeTiming();
      for (int f = 0; f < 60 * 300 && redRef && blueRef; ++f) frames.ms.push_back(TimedTick(e));
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  frames.Report(state);
}
BENCHMARK(BM_SwarmFight)
    ->ArgsProduct({{10, 100, 500, 1000}, {1}})
    ->Args({100, 0})
    ->Args({500, 0})
    ->Args({1000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Applies the obstacle's loss inside a frame, as a rock contact would.
class Obstacle : public engine::Behaviour {
 public:
  engine::Ref<Colony> colony;
  int frame = 10;

 protected:
  void Update() override {
    if (--frame != 0 || !colony) return;
    Ant* struck = colony->Ants()[0];
    colony->TakeDamage(struck, 600.0f);
  }
};

void BM_ObstacleLoss(benchmark::State& state) {
  Setup();
  Frames frames;
  for (auto _ : state) {
    state.PauseTiming();
    frames.ms.clear();
    engine::Random::InitState(11);
    {
      engine::Engine e;
      Assemble(e);
      Colony* colony = engine::Instantiate(ColonyPrefab("player", 500, AntPrefab()))->GetComponent<Colony>();
      for (int i = 0; i < 3; ++i) e.Tick(kFrame);
      engine::GameObject::Create("rock")->AddComponent<Obstacle>()->colony = colony;
      engine::Ref<Colony> ref(colony);
      state.ResumeTiming();
      // Frames before the hit, the hit, the wipe, the deaths, and a few after.
      int after = 5;
      for (int f = 0; f < 600 && after > 0; ++f) {
        frames.ms.push_back(TimedTick(e));
        if (!ref) --after;
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  frames.Report(state);
}
BENCHMARK(BM_ObstacleLoss)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
