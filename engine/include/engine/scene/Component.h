#pragma once
// A component belongs to one GameObject, which owns it.
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
class ObjectRegistry;
}  // namespace detail

class Component : public Object {
 public:
  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;
  template <typename T>
  T* GetComponent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class detail::ObjectRegistry;
  GameObject* _gameObject = nullptr;
  std::size_t _typeBucket = static_cast<std::size_t>(-1);  // engine's by-type index
  std::size_t _typeSlot = 0;
};

}  // namespace engine
