#pragma once
// The 2D physics system of an engine: the interface that colliders and bodies call, and the
// settings that Physics2D reads and writes (gravity, layer names, the layer collision matrix).
//
// A backend implements the stepping: in the physics phase it integrates the bodies that have a
// velocity or gravity, moves the colliders' shapes to their transforms, finds the pairs that began
// to overlap and calls OnTriggerEnter2D on both objects of each (Engine::SendTriggerEnter),
// re-checking both before every call. Settings belong to the world, so each engine starts from
// the defaults.
#include <array>
#include <cstdint>
#include <string>

#include "engine/EngineSystem.h"
#include "engine/core/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
namespace detail {
struct ColliderEntry;
}  // namespace detail

class PhysicsWorld2D : public EngineSystem {
 public:
  static constexpr int kLayerCount = 32;

  bool StepsIn(Phase phase) const override { return phase == Phase::Physics; }

  // A collider takes part while it is enabled on an active object, a body likewise.
  virtual void Register(Collider2D* collider) = 0;
  virtual void Unregister(Collider2D* collider) = 0;
  virtual void Register(Rigidbody2D* body) = 0;
  virtual void Unregister(Rigidbody2D* body) = 0;
  // Exact overlap of the two shapes at their current transforms.
  virtual bool IsTouching(const Collider2D& a, const Collider2D& b) const = 0;
  virtual std::size_t colliderCount() const = 0;
  virtual std::size_t contactCount() const = 0;

  Vector2 gravity{0.0f, -9.81f};
  // "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4), "UI" (5); others
  // are unnamed until named.
  std::array<std::string, kLayerCount> layerNames;
  // Bit b of mask a: layers a and b collide. Kept symmetric by Physics2D.
  std::array<std::uint32_t, kLayerCount> collisionMasks;
  void ResetSettings();

 protected:
  PhysicsWorld2D() { ResetSettings(); }
  // The backend's record of a collider or a body while it is registered.
  static detail::ColliderEntry*& EntryOf(Collider2D& collider);
  static void SetWorld(Collider2D& collider, PhysicsWorld2D* world);
  static void SetWorld(Rigidbody2D& body, PhysicsWorld2D* world);
  static bool IsRegistered(const Rigidbody2D& body);
};

}  // namespace engine
