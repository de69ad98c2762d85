/*
 * Creates position tweens and controls them through handles. A handle shares its state with the
 * TweenSystem, so setters still act on a tween already added, and a killed one is dropped in the
 * system's next step. Setters on an empty handle do nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "tween/TweenState.h"

namespace engine {

Tween Tween::LocalMove(Transform* target, Vector3 endValue, float duration) {
  ENGINE_ASSERT(target != nullptr, "Tween::LocalMove of no transform");
  auto* system = target->gameObject()->engine().Find<TweenSystem>();
  ENGINE_ASSERT(system != nullptr, "Tween::LocalMove needs a TweenSystem installed in the engine");
  auto state = std::make_shared<detail::TweenState>();
  state->target = target;
  // The start is left unset: the system reads it from the target once the delay has run out.
  state->end = endValue;
  state->duration = duration;
  system->Add(state);
  return Tween(std::move(state));
}

Tween& Tween::SetDelay(float seconds) {
  if (_state) _state->delay = seconds;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (_state) _state->ease = ease;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (_state) _state->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill() {
  // A tween is marked complete before its callback runs, so a Kill from inside the callback
  // changes nothing.
  if (_state && _state->active()) {
    _state->killed = true;
    _state->onComplete = nullptr;
  }
}

bool Tween::isActive() const { return _state && _state->active(); }
bool Tween::isComplete() const { return _state && _state->complete; }

}  // namespace engine
