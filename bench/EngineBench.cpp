// Cost of the engine's frame with many live behaviours, of routines starting and finishing, and of
// tearing down behaviours that never had a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace {

class Ticker : public engine::Behaviour {
 public:
  int updates = 0;
  int lateUpdates = 0;

 protected:
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Engine e;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("ticker")->AddComponent<Ticker>();
  e.Tick(1.0f / 60.0f);  // run the start steps outside the measurement
  for (auto _ : state) e.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

engine::Routine TwoFrames() {
  co_yield nullptr;
  co_yield nullptr;
}

// Starting `count` routines that each live two frames, then running the frames that finish them.
void BM_RoutinesStartAndFinish(benchmark::State& state) {
  engine::Engine e;
  const int count = static_cast<int>(state.range(0));
  auto* host = engine::GameObject::Create("host")->AddComponent<Ticker>();
  e.Tick(1.0f / 60.0f);
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) host->StartCoroutine(TwoFrames());
    e.Tick(1.0f / 60.0f);
    e.Tick(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutinesStartAndFinish)->Arg(10000)->Unit(benchmark::kMillisecond);

// The engine going down with `count` behaviours made since the last frame (a scene or a pool
// filled at start-up, closed before it ran): each still waits for its start step.
void BM_TeardownBeforeFirstFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>();
    for (int i = 0; i < count; ++i) engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    state.ResumeTiming();
    e.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TeardownBeforeFirstFrame)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same for a pool: `count` copies put away inactive under one holder.
void BM_PoolTeardownBeforeFirstFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>();
    engine::Transform* holder = engine::GameObject::Create("pool")->transform();
    for (int i = 0; i < count; ++i) {
      auto* copy = engine::GameObject::Create("copy", holder);
      copy->AddComponent<Ticker>();
      copy->SetActive(false);
    }
    state.ResumeTiming();
    e.reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PoolTeardownBeforeFirstFrame)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
