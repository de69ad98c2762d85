/*
 * Keeps a collider registered with the process-wide physics world while it is enabled, and answers
 * questions about its body and overlaps.
 */
#include "engine/physics/Collider2D.h"

#include "PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider2D::~Collider2D() {
  // An entry left at this point would keep a pointer to a dead collider.
  if (_entry) PhysicsWorld2D::Instance().Unregister(this);
}

void Collider2D::OnEnable() { PhysicsWorld2D::Instance().Register(this); }

void Collider2D::OnDisable() { PhysicsWorld2D::Instance().Unregister(this); }

// The nearest body wins, starting with the collider's own object.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const GameObject* go = gameObject(); go; go = go->parentObject())
    if (auto* body = go->GetComponent<Rigidbody2D>()) return body;
  return nullptr;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!isActiveAndEnabled() || !other.isActiveAndEnabled()) return false;
  b2PolygonShape a, b;
  b2Transform xa, xb;
  PhysicsWorld2D::BuildShape(*this, a, xa);
  PhysicsWorld2D::BuildShape(other, b, xb);
  return b2TestOverlap(&a, 0, &b, 0, xa, xb);
}

}  // namespace engine
