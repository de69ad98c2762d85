/*
 * Keeps a body registered with the physics world while it is enabled and maps its 2D position onto
 * the transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include "PhysicsWorld2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (_registered) PhysicsWorld2D::Instance().Unregister(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Instance().Register(this); }

void Rigidbody2D::OnDisable() { PhysicsWorld2D::Instance().Unregister(this); }

Vector2 Rigidbody2D::position() const { return transform()->position(); }

void Rigidbody2D::SetPosition(Vector2 value) {
  Transform* t = transform();
  // Depth is kept, since a 2D position carries none.
  t->SetPosition({value.x, value.y, t->position().z});
}

}  // namespace engine
