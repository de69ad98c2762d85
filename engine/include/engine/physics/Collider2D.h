#pragma once
// Base of the 2D colliders: the shape's data, and calls into the engine's PhysicsWorld2D. A
// collider takes part in the physics system while it is enabled on an active object: its shape
// follows its transform (position, z rotation, lossy scale) and the system reports trigger contacts with
// OnTriggerEnter2D on both objects of a new overlapping pair in which at least one collider is a trigger. Pairs of two
// solid colliders are not reported: bodies are moved by position and nothing resolves collisions.
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

namespace detail {
struct ColliderEntry;
// The shape in the collider's local space, before the transform is applied.
struct ColliderShape {
  Vector2 center;
  Vector2 size;
};
}  // namespace detail

class Collider2D : public Behaviour {
 public:
  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool value) { _isTrigger = value; }
  // Local offset of the shape's centre from the object's origin, scaled with the object.
  Vector2 offset() const { return _offset; }
  void SetOffset(Vector2 value) { _offset = value; }

  // The body on this object or on the nearest ancestor that has one, or nullptr.
  Rigidbody2D* attachedRigidbody() const;
  // Exact overlap of the two shapes at their current transforms; false if either is not enabled
  // on an active object.
  bool IsTouching(const Collider2D& other) const;

  virtual detail::ColliderShape LocalShape() const = 0;

  ~Collider2D() override;

 protected:
  Collider2D() = default;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  bool _isTrigger = false;
  Vector2 _offset{};
  PhysicsWorld2D* _world = nullptr;         // while registered
  detail::ColliderEntry* _entry = nullptr;  // the world's record while registered
};

}  // namespace engine
