/*
 * Moves the targets of the active tweens by game time and runs their completion callbacks. Step
 * makes sure that the target is alive before Advance, which uses it unchecked, and removes
 * finished and killed tweens after the loop. Time scale and the frame cap apply, as the delta is
 * the scaled one.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "core/LogException.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"
#include "tween/TweenState.h"

namespace engine {
namespace {

bool TargetAlive(const detail::TweenState& t) {
  Transform* target = t.target.Get();
  return target && !target->IsMarkedForDestroy() && !target->gameObject()->IsMarkedForDestroy();
}

void Advance(detail::TweenState& t, float dt) {
  t.elapsed += dt;
  if (t.elapsed < t.delay) return;
  Transform* target = t.target.Get();
  if (!t.started) {
    // Read only now, so that moves made during the delay count.
    t.start = target->localPosition();
    t.started = true;
  }
  // With delay 0.5 and duration 1, an elapsed time of 0.75 gives 0.25. A duration of 0 or less
  // goes straight to the end without dividing.
  float progress = t.duration > 0.0f ? std::min(1.0f, (t.elapsed - t.delay) / t.duration) : 1.0f;
  if (progress < 1.0f) {
    float e = Evaluate(t.ease, progress);
    target->SetLocalPosition(t.start + (t.end - t.start) * e);
    return;
  }
  // Set directly, so rounding in the curve cannot leave the target slightly off.
  target->SetLocalPosition(t.end);
  t.complete = true;
  // Taken out first: the callback runs once even if it starts, kills or completes other tweens.
  std::function<void()> done = std::move(t.onComplete);
  t.onComplete = nullptr;
  if (!done) return;
  try {
    done();
  } catch (...) {
    detail::LogException("tween completion of " + target->gameObject()->name(), std::current_exception());
  }
}

}  // namespace

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(std::shared_ptr<detail::TweenState> tween) { _tweens.push_back(std::move(tween)); }

std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return t->active(); }));
}

void TweenSystem::Step(Phase) {
  float dt = Time::deltaTime();
  // A snapshot: tweens made by a completion callback take their first step next frame.
  std::vector<std::shared_ptr<detail::TweenState>> tweens = _tweens;
  for (auto& t : tweens) {
    if (!t->active()) continue;
    if (!TargetAlive(*t)) {
      t->killed = true;
      // A tween that loses its target ends as killed: its completion is not called, and what the
      // callback captured is released.
      t->onComplete = nullptr;
      continue;
    }
    Advance(*t, dt);
  }
  std::erase_if(_tweens, [](auto& t) { return !t->active(); });
}

void TweenSystem::OnShutdown() {
  // Handles may outlive the system; marking the states makes them report inactive.
  for (auto& t : _tweens) {
    t->killed = true;
    t->onComplete = nullptr;
  }
  _tweens.clear();
}

}  // namespace engine
