// Cost of animators playing curve clips (floating texts rising and fading), and of pooled ones
// being put away and shown again, which puts back and reads again their rest pose.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

namespace {

std::shared_ptr<engine::AnimatorController> RiseAndFade() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->length = 1.0f;
  clip->loop = true;
  clip->curves.push_back({"Label", engine::AnimatedProperty::PositionY, engine::AnimationCurve::Linear(0, 0, 1, 1.5f)});
  clip->curves.push_back({"Label", engine::AnimatedProperty::Alpha, engine::AnimationCurve::Linear(0, 1, 1, 0)});
  auto controller = std::make_shared<engine::AnimatorController>("Rise");
  controller->AddState("Rise", clip);
  return controller;
}

std::vector<engine::GameObject*> Indicators(int count) {
  auto controller = RiseAndFade();
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < count; ++i) {
    auto* go = engine::GameObject::Create("indicator");
    engine::GameObject::Create("Label", go->transform())->AddComponent<engine::TextMesh>();
    go->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
    objects.push_back(go);
  }
  return objects;
}

void BM_AnimatorsPlayingCurves(benchmark::State& state) {
  engine::Engine e;
  e.Install(std::make_unique<engine::AnimationSystem>());
  const int count = static_cast<int>(state.range(0));
  Indicators(count);
  e.Tick(1.0f / 60.0f);
  for (auto _ : state) e.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorsPlayingCurves)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every frame each object is put away and shown again before its animator steps.
void BM_PooledAnimatorsShownAgain(benchmark::State& state) {
  engine::Engine e;
  e.Install(std::make_unique<engine::AnimationSystem>());
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::GameObject*> objects = Indicators(count);
  e.Tick(1.0f / 60.0f);
  for (auto _ : state) {
    for (auto* go : objects) {
      go->SetActive(false);
      go->SetActive(true);
    }
    e.Tick(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PooledAnimatorsShownAgain)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
