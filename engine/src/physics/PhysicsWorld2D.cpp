/*
 * Sets the world's default settings and lets the world reach the private link fields of colliders
 * and bodies, whose _world pointer doubles as the registered flag.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void PhysicsWorld2D::ResetSettings() {
  gravity = {0.0f, -9.81f};
  // Clears custom names too; layers not listed below stay unnamed.
  layerNames = {};
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
  // All bits set: each layer collides with every layer.
  collisionMasks.fill(0xFFFFFFFFu);
}

detail::ColliderEntry*& PhysicsWorld2D::EntryOf(Collider2D& collider) { return collider._entry; }
void PhysicsWorld2D::SetWorld(Collider2D& collider, PhysicsWorld2D* world) { collider._world = world; }
void PhysicsWorld2D::SetWorld(Rigidbody2D& body, PhysicsWorld2D* world) { body._world = world; }
bool PhysicsWorld2D::IsRegistered(const Rigidbody2D& body) { return body._world != nullptr; }

}  // namespace engine
