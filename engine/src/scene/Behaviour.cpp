#include "engine/scene/Behaviour.h"

#include "engine/Engine.h"

namespace engine {

Behaviour::~Behaviour() {
  for (auto& state : _coroutines) {
    state->finished = true;
    state->owner = nullptr;
  }
}

void Behaviour::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  Engine* e = Engine::Current();
  if (!e || !_awoken || IsMarkedForDestroy() || !gameObject()->activeInHierarchy()) return;
  if (value)
    e->CallEnable(this);
  else
    e->CallDisable(this);
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && gameObject() && gameObject()->activeInHierarchy(); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "StartCoroutine needs a running engine");
  if (_coroutines.size() >= _coroutinesCompactAt) {
    std::erase_if(_coroutines, [](auto& s) { return s->finished; });
    _coroutinesCompactAt = std::max<std::size_t>(8, 2 * _coroutines.size());
  }
  return e->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) {
  auto state = coroutine._state.lock();
  if (!state || state->owner != this) return;
  if (Engine* e = Engine::Current()) e->StopRoutine(state);
}

void Behaviour::StopAllCoroutines() {
  if (_coroutines.empty()) return;
  std::vector<std::shared_ptr<detail::CoroutineState>> states;
  states.swap(_coroutines);
  if (Engine* e = Engine::Current())
    for (auto& s : states) e->StopRoutine(s);
}

bool Coroutine::running() const {
  auto s = _state.lock();
  return s && !s->finished;
}

}  // namespace engine
