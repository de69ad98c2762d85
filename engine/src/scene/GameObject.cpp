/*
 * Creates game objects and passes state changes on to the engine's ObjectRegistry, which runs the
 * lifecycle callbacks.
 */
#include "engine/scene/GameObject.h"

#include "engine/Engine.h"
#include "scene/ObjectRegistry.h"

namespace engine {
namespace {

detail::ObjectRegistry& Objects(const char* what) {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, std::string(what) + " needs a running engine");
  return e->objects();
}

}  // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Objects("GameObject::Create").NewGameObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  return Objects("GameObject::CreateUI").NewGameObject(std::move(name), parent, true);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  ENGINE_ASSERT(!_marked, "AddComponent on a destroyed object");
  // The raw pointer is taken first because the move below empties component.
  Component* c = component.get();
  c->_gameObject = this;
  _components.push_back(std::move(component));
  // This comes last because it may run Awake at once, which needs the owner link and the component
  // already in the list.
  _engine->objects().OnComponentAttached(this, c);
}

void GameObject::SetActive(bool value) {
  // Setting the same value again fires no callbacks.
  if (_activeSelf == value) return;
  _activeSelf = value;
  _engine->objects().RefreshActivity(this);
}

}  // namespace engine
