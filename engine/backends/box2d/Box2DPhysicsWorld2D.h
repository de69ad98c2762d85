#pragma once
// The Box2D backend of PhysicsWorld2D, installed in an engine by whoever assembles it:
//   engine.Install<PhysicsWorld2D>(std::make_unique<Box2DPhysicsWorld2D>());
// It has no platform side, so headless runs use it too.
//
// Each collider has a proxy in Box2D's broad-phase tree of its layer; a collider whose pose
// changed since the last step moves its proxy and queries the trees of the layers it collides
// with, testing each candidate exactly (b2TestOverlap on boxes). New pairs are the contacts'
// enters; a pair is dropped when a query of one of its colliders no longer finds the other.
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

namespace detail {

struct ColliderEntry {
  Collider2D* collider = nullptr;
  Ref<Collider2D> ref;
  std::uint32_t id = 0;
  std::size_t index = 0;  // slot in the world's list
  int layer = -1;         // layer of the tree that holds the proxy
  std::int32_t proxy = b2_nullNode;
  // Pose of the last step; any change moves the proxy.
  float x = 0, y = 0, rotation = 0, scaleX = 0, scaleY = 0;
  Vector2 center, size;
  b2PolygonShape shape;
  b2Transform xf;
  b2AABB aabb;
  std::vector<ColliderEntry*> partners;
};

}  // namespace detail

class Box2DPhysicsWorld2D final : public PhysicsWorld2D {
 public:
  Box2DPhysicsWorld2D() = default;

  void Step(Phase phase) override;
  void Register(Collider2D* collider) override;
  void Unregister(Collider2D* collider) override;
  void Register(Rigidbody2D* body) override;
  void Unregister(Rigidbody2D* body) override;
  bool IsTouching(const Collider2D& a, const Collider2D& b) const override;
  std::size_t colliderCount() const override { return _colliders.size(); }
  std::size_t contactCount() const override { return _pairs.size(); }

  // Builds the Box2D shape and transform of a collider as it stands now.
  static void BuildShape(const Collider2D& collider, b2PolygonShape& shape, b2Transform& xf);

 private:
  struct Enter {
    Ref<Collider2D> a, b;
  };

  void Integrate(float dt);
  bool Sync(detail::ColliderEntry& e);
  void Query(detail::ColliderEntry& e);
  void RemovePair(detail::ColliderEntry& a, detail::ColliderEntry& b);
  void Deliver(const Ref<Collider2D>& target, const Ref<Collider2D>& other);
  b2DynamicTree& Tree(int layer);

  std::vector<std::unique_ptr<detail::ColliderEntry>> _colliders;  // registration order
  std::vector<Rigidbody2D*> _bodies;
  std::array<std::unique_ptr<b2DynamicTree>, kLayerCount> _trees;
  std::unordered_set<std::uint64_t> _pairs;
  std::uint32_t _nextId = 1;
  bool _stepping = false;

  // Scratch, kept to avoid allocating per step.
  std::vector<detail::ColliderEntry*> _moved;
  std::vector<detail::ColliderEntry*> _found;
  std::vector<Enter> _enters;
};

}  // namespace engine
