#pragma once
// An axis-aligned box in the object's local space (size before scaling), turned with the object.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return _size; }
  void SetSize(Vector2 value) { _size = value; }

  detail::ColliderShape LocalShape() const override { return {offset(), _size}; }

 private:
  Vector2 _size{1.0f, 1.0f};
};

}  // namespace engine
