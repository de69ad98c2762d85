#pragma once
// A named object in a scene: an active flag, a Transform, components, and child objects.
// The scene owns its root objects and each object owns its components and children.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Engine;
class Scene;
namespace detail {
class ObjectRegistry;
}  // namespace detail

class GameObject final : public Object {
 public:
  // A new active object at the top level of the active scene, or under `parent` (local values
  // zero). Components added while a scene or prefab is being built wake up when the build ends;
  // otherwise each wakes up inside AddComponent.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // The same with a RectTransform, for UI elements.
  static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

  Transform* transform() const { return _transform; }
  Scene* scene() const { return _scene; }
  // The engine this object lives in; its systems are found there.
  Engine& engine() const { return *_engine; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool value);

  int layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  // The first component of type T (or derived), or nullptr.
  template <typename T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only with includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : _children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
  GameObject* parentObject() const { return _parent; }

 private:
  friend class detail::ObjectRegistry;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : _children) child->CollectInChildren(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;
  Engine* _engine = nullptr;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _freeing = false;        // in the destroy sweep pass that frees it
  bool _awakeDeferred = false;  // built inside a scene or prefab build; wakes when it ends
  int _layer = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

inline Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

}  // namespace engine
