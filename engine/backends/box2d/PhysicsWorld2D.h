#pragma once
// The physics service behind Physics2D, Collider2D and Rigidbody2D: one per process, hooked into
// the current engine's physics phase while anything is registered.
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
#include "engine/physics/Physics2D.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Engine;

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

class PhysicsWorld2D {
 public:
  static PhysicsWorld2D& Instance();

  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);

  // Builds the Box2D shape and transform of a collider as it stands now.
  static void BuildShape(const Collider2D& collider, b2PolygonShape& shape, b2Transform& xf);

  std::size_t colliderCount() const { return _colliders.size(); }
  std::size_t contactCount() const { return _pairs.size(); }

  Vector2 gravity{0.0f, -9.81f};
  std::array<std::string, Physics2D::kLayerCount> layerNames;
  std::array<std::uint32_t, Physics2D::kLayerCount> collisionMasks;
  void ResetSettings();

 private:
  PhysicsWorld2D();
  struct Enter {
    Ref<Collider2D> a, b;
  };

  void Step();
  void Integrate(float dt);
  bool Sync(detail::ColliderEntry& e);
  void Query(detail::ColliderEntry& e);
  void RemovePair(detail::ColliderEntry& a, detail::ColliderEntry& b);
  void Deliver(const Ref<Collider2D>& target, const Ref<Collider2D>& other);
  b2DynamicTree& Tree(int layer);
  void Hook();
  void UnhookIfIdle();

  std::vector<std::unique_ptr<detail::ColliderEntry>> _colliders;  // registration order
  std::vector<Rigidbody2D*> _bodies;
  std::array<std::unique_ptr<b2DynamicTree>, Physics2D::kLayerCount> _trees;
  std::unordered_set<std::uint64_t> _pairs;
  std::uint32_t _nextId = 1;
  Engine* _engine = nullptr;
  CallbackToken _token = 0;
  bool _stepping = false;

  // Scratch, kept to avoid allocating per step.
  std::vector<detail::ColliderEntry*> _moved;
  std::vector<detail::ColliderEntry*> _found;
  std::vector<Enter> _enters;
};

}  // namespace engine
