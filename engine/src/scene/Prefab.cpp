/*
 * Holds a prefab's name and builder in shared state and builds its template on first demand.
 */
#include "engine/scene/Prefab.h"

#include "engine/Engine.h"
#include "scene/SceneRegistry.h"

namespace engine {

Prefab::Prefab(std::string name, Builder builder)
    : _state(std::make_shared<State>(State{std::move(name), std::move(builder), {}})) {}

const std::string& Prefab::name() const {
  static const std::string empty;
  return _state ? _state->name : empty;
}

GameObject* Prefab::Template() const {
  if (!*this) return nullptr;
  // The template is cached through a Ref, so a destroyed one is built again.
  if (_state->templ) return _state->templ.Get();
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Prefab::Template needs a running engine");
  GameObject* root = e->scenes().BuildTemplate(*this);
  _state->templ = root;
  return root;
}

}  // namespace engine
