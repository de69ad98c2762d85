// Cost of the engine's frame with many live behaviours, and of routines starting and finishing.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Log.h"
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

}  // namespace
