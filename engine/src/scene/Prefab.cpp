#include "engine/scene/Prefab.h"

#include "engine/Engine.h"

namespace engine {

Prefab::Prefab(std::string name, Builder builder)
    : _state(std::make_shared<State>(State{std::move(name), std::move(builder), {}})) {}

const std::string& Prefab::name() const {
  static const std::string empty;
  return _state ? _state->name : empty;
}

GameObject* Prefab::Template() const {
  if (!*this) return nullptr;
  if (_state->templ) return _state->templ.Get();
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Prefab::Template needs a running engine");
  // Built under the inactive holder, so nothing in it ever wakes or runs.
  Scene* previous = e->_buildScene;
  e->_buildScene = e->_templateScene.get();
  GameObject* root = e->InstantiatePrefab(*this, [e](GameObject* r) { r->transform()->SetParent(e->_templateHolder->transform(), false); });
  e->_buildScene = previous;
  _state->templ = root;
  return root;
}

}  // namespace engine
