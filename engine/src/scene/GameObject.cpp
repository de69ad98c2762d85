#include "engine/scene/GameObject.h"

#include "engine/Engine.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "GameObject::Create needs a running engine");
  return e->NewGameObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "GameObject::CreateUI needs a running engine");
  return e->NewGameObject(std::move(name), parent, true);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "AddComponent needs a running engine");
  ENGINE_ASSERT(!_marked, "AddComponent on a destroyed object");
  Component* c = component.get();
  c->_gameObject = this;
  _components.push_back(std::move(component));
  e->OnComponentAttached(this, c);
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  _activeSelf = value;
  if (Engine* e = Engine::Current()) e->RefreshActivity(this);
}

}  // namespace engine
