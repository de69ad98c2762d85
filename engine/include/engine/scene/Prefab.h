#pragma once
// A template of objects: a builder that makes a fresh hierarchy with its references wired.
// Template() gives a lazily built, inactive instance that code may read without it ever running.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace detail {
class ObjectRegistry;
}  // namespace detail

class Prefab {
 public:
  using Builder = std::function<GameObject*()>;  // returns the new hierarchy's root

  Prefab() = default;
  Prefab(std::string name, Builder builder);

  explicit operator bool() const { return _state && _state->builder; }
  // The same template: copies of one prefab compare equal, two prefabs made alike do not.
  bool operator==(const Prefab& other) const { return _state == other._state; }
  const std::string& name() const;
  GameObject* Template() const;
  template <typename T>
  T* TemplateComponent() const {
    GameObject* t = Template();
    return t ? t->GetComponent<T>() : nullptr;
  }

 private:
  friend class detail::ObjectRegistry;
  struct State {
    std::string name;
    Builder builder;
    Ref<GameObject> templ;
  };
  std::shared_ptr<State> _state;
};

}  // namespace engine
