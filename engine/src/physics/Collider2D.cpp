/*
 * Keeps a collider registered with the physics world while it is enabled. A non-null _world marks
 * it as registered, which stops a second Register and tells OnDisable and the destructor whether
 * there is anything to undo.
 */
#include "engine/physics/Collider2D.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider2D::~Collider2D() {
  if (_world) _world->Unregister(this);
}

void Collider2D::OnEnable() {
  if (_world) return;
  if (auto* world = gameObject()->engine().Find<PhysicsWorld2D>()) world->Register(this);
  else Log::Error("Collider2D of " + gameObject()->name() + ": no PhysicsWorld2D is installed in this engine");
}

void Collider2D::OnDisable() {
  if (_world) _world->Unregister(this);
}

// Starts at the collider's own object and climbs the parents, so the nearest body wins; null when
// there is none.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const GameObject* go = gameObject(); go; go = go->parentObject())
    if (auto* body = go->GetComponent<Rigidbody2D>()) return body;
  return nullptr;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!isActiveAndEnabled() || !other.isActiveAndEnabled()) return false;
  auto* world = gameObject()->engine().Find<PhysicsWorld2D>();
  return world && world->IsTouching(*this, other);
}

}  // namespace engine
