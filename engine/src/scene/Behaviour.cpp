/*
 * Ties coroutines to the component that started them: the scheduler runs them, while the component
 * keeps shared states through which it can stop them or mark them finished when it dies.
 */
#include "engine/scene/Behaviour.h"

#include <algorithm>

#include "engine/Engine.h"
#include "scene/ObjectRegistry.h"
#include "scene/SceneRegistry.h"
#include "timing/RoutineScheduler.h"

namespace engine {

Behaviour::~Behaviour() {
  for (auto& state : _coroutines) {
    state->finished = true;
    state->owner = nullptr;
  }
}

void Behaviour::SetEnabled(bool value) {
  if (GameObject* go = gameObject()) go->engine().objects().SetEnabled(this, value);
  else _enabled = value;
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && gameObject() && gameObject()->activeInHierarchy(); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
  ENGINE_ASSERT(gameObject() != nullptr, "StartCoroutine on a component without an object");
  if (_coroutines.size() >= _coroutinesCompactAt) {
    // Finished states are dropped only when the list reaches the threshold, which then doubles the
    // survivors: 3 left give 8, 10 left give 20.
    std::erase_if(_coroutines, [](auto& s) { return s->finished; });
    _coroutinesCompactAt = std::max<std::size_t>(8, 2 * _coroutines.size());
  }
  Engine& engine = gameObject()->engine();
  detail::SceneRegistry::DeferLoads defer(engine.scenes());  // the first step runs now
  return engine.routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) {
  auto state = coroutine._state.lock();
  // An expired handle, or one of another component's coroutine, is ignored.
  if (!state || state->owner != this) return;
  gameObject()->engine().routines().Stop(state);
}

void Behaviour::StopAllCoroutines() {
  if (_coroutines.empty()) return;
  std::vector<std::shared_ptr<detail::CoroutineState>> states;
  // Emptying the member first keeps the loop on a list that nothing run by Stop can change.
  states.swap(_coroutines);
  auto& routines = gameObject()->engine().routines();
  for (auto& s : states) routines.Stop(s);
}

bool Coroutine::running() const {
  auto s = _state.lock();
  return s && !s->finished;
}

}  // namespace engine
