/*
 * Keeps a body registered with the physics world while it is enabled, with a non-null _world as
 * the mark. The position is read from and written to the transform, so there is no second copy to
 * keep in step.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (_world) _world->Unregister(this);
}

void Rigidbody2D::OnEnable() {
  if (_world) return;
  if (auto* world = gameObject()->engine().Find<PhysicsWorld2D>()) world->Register(this);
  else Log::Error("Rigidbody2D of " + gameObject()->name() + ": no PhysicsWorld2D is installed in this engine");
}

void Rigidbody2D::OnDisable() {
  if (_world) _world->Unregister(this);
}

Vector2 Rigidbody2D::position() const { return transform()->position(); }

void Rigidbody2D::SetPosition(Vector2 value) {
  Transform* t = transform();
  // Keeps the depth: only x and y change.
  t->SetPosition({value.x, value.y, t->position().z});
}

}  // namespace engine
