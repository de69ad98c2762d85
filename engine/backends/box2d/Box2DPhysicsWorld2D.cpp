/*
 * Moves rigid bodies and reports trigger overlaps with Box2D's trees, box shapes and overlap test
 * alone, without a b2World, so nothing here pushes colliders apart. Registration only records a
 * collider or body; a collider enters a tree at the next Step. Step integrates the bodies, syncs
 * every collider, queries around those that changed, and then delivers the new pairs to both
 * sides. The recorded pairs persist between steps, which is what makes an enter fire once per
 * contact instead of once per frame.
 */
#include "Box2DPhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Box2D cannot build a box without area; a collider of size 0 behaves as a tiny box.
constexpr float kMinHalfExtent = 1e-4f;

// The smaller id goes in the high half, so the order of the arguments doesn't matter: (7, 3) and
// (3, 7) both give 3 << 32 | 7.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool Reachable(const Collider2D* c) {
  return c && !c->IsMarkedForDestroy() && !c->gameObject()->IsMarkedForDestroy() && c->isActiveAndEnabled();
}

struct QueryCollector {
  const b2DynamicTree* tree;
  std::vector<detail::ColliderEntry*>* out;
  bool QueryCallback(std::int32_t proxyId) {
    out->push_back(static_cast<detail::ColliderEntry*>(tree->GetUserData(proxyId)));
    // True tells the tree to go on; false would end the query at the first candidate.
    return true;
  }
};

}  // namespace

// Trees are made on first use, so a null slot means no collider has been on that layer. The index
// isn't checked here; Sync clamps it first.
b2DynamicTree& Box2DPhysicsWorld2D::Tree(int layer) {
  auto& t = _trees[static_cast<std::size_t>(layer)];
  if (!t) t = std::make_unique<b2DynamicTree>();
  return *t;
}

void Box2DPhysicsWorld2D::Register(Collider2D* collider) {
  if (EntryOf(*collider)) return;
  auto entry = std::make_unique<detail::ColliderEntry>();
  entry->collider = collider;
  entry->ref = collider;
  entry->id = _nextId++;
  // Unregister finds the slot through this index, so it must follow the entry whenever the entry
  // moves.
  entry->index = _colliders.size();
  EntryOf(*collider) = entry.get();
  SetWorld(*collider, this);
  _colliders.push_back(std::move(entry));
}

void Box2DPhysicsWorld2D::Unregister(Collider2D* collider) {
  detail::ColliderEntry* e = EntryOf(*collider);
  if (!e) return;
  EntryOf(*collider) = nullptr;
  SetWorld(*collider, nullptr);
  while (!e->partners.empty()) RemovePair(*e, *e->partners.back());
  if (e->proxy != b2_nullNode) Tree(e->layer).DestroyProxy(e->proxy);
  // The last entry fills the gap, which avoids shifting the rest: removing slot 1 of 4 puts entry
  // 3 in slot 1.
  std::size_t i = e->index;
  if (i + 1 != _colliders.size()) {
    std::swap(_colliders[i], _colliders.back());
    _colliders[i]->index = i;
  }
  // This frees the entry. Its partners and its tree proxy hold raw pointers to it, so both had to
  // be cleared above.
  _colliders.pop_back();
}

void Box2DPhysicsWorld2D::Register(Rigidbody2D* body) {
  if (IsRegistered(*body)) return;
  SetWorld(*body, this);
  _bodies.push_back(body);
}

void Box2DPhysicsWorld2D::Unregister(Rigidbody2D* body) {
  if (!IsRegistered(*body)) return;
  SetWorld(*body, nullptr);
  std::erase(_bodies, body);
}

// Builds both shapes from the current transforms, so moves made since the last step count. Layers,
// masks and trigger flags play no part.
bool Box2DPhysicsWorld2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
  b2PolygonShape sa, sb;
  b2Transform xa, xb;
  BuildShape(a, sa, xa);
  BuildShape(b, sb, xb);
  return b2TestOverlap(&sa, 0, &sb, 0, xa, xb);
}

void Box2DPhysicsWorld2D::BuildShape(const Collider2D& collider, b2PolygonShape& shape, b2Transform& xf) {
  const Transform* t = collider.transform();
  Vector3 p = t->position();
  Vector3 s = t->lossyScale();
  detail::ColliderShape local = collider.LocalShape();
  // A negative scale mirrors the offset but can't give a negative extent: size 0.2 at scale -2
  // gives a half extent of 0.2, while a center of 0.1 goes to -0.2.
  float hx = std::max(std::fabs(local.size.x * s.x) * 0.5f, kMinHalfExtent);
  float hy = std::max(std::fabs(local.size.y * s.y) * 0.5f, kMinHalfExtent);
  shape.SetAsBox(hx, hy, b2Vec2(local.center.x * s.x, local.center.y * s.y), 0.0f);
  // The skin radius would make boxes touch 2 cm apart; contacts here are exact box overlaps.
  shape.m_radius = 0.0f;
  xf.Set(b2Vec2(p.x, p.y), t->rotation() * kDegToRad);
}

void Box2DPhysicsWorld2D::Step(Phase) {
  if (_stepping) return;
  _stepping = true;
  Integrate(Time::deltaTime());

  // All colliders are synced before the first query; otherwise a mover would be tested against the
  // old pose of one later in the list.
  _moved.clear();
  for (auto& e : _colliders)
    if (Sync(*e)) _moved.push_back(e.get());
  _enters.clear();
  for (detail::ColliderEntry* e : _moved) Query(*e);
  _stepping = false;

  if (_enters.empty()) return;
  // Handlers run with _stepping already cleared, so a Step started by one would clear _enters; the
  // loop therefore walks its own list.
  std::vector<Enter> enters;
  enters.swap(_enters);
  engine().RunPendingStarts();
  for (const Enter& enter : enters) {
    Deliver(enter.a, enter.b);
    Deliver(enter.b, enter.a);
  }
}

void Box2DPhysicsWorld2D::Integrate(float dt) {
  // With no time elapsed the bodies stay put, but Step still picks up transforms changed by other
  // code.
  if (dt <= 0.0f) return;
  for (Rigidbody2D* b : _bodies) {
    if (b->bodyType() == RigidbodyType2D::Static || !b->isActiveAndEnabled()) continue;
    Vector2 v = b->velocity();
    if (b->bodyType() == RigidbodyType2D::Dynamic) {
      v += gravity * (b->gravityScale() * dt);
      // Dividing keeps the factor between 0 and 1, so strong drag can't reverse the velocity: drag
      // 5 at dt 0.02 gives 1 / 1.1, about 0.91.
      if (b->drag() > 0.0f) v *= 1.0f / (1.0f + dt * b->drag());
    }
    b->SetVelocity(v);
    if (v.x != 0.0f || v.y != 0.0f) b->SetPosition(b->position() + v * dt);
  }
}

bool Box2DPhysicsWorld2D::Sync(detail::ColliderEntry& e) {
  const Collider2D& c = *e.collider;
  const Transform* t = c.transform();
  Vector3 p = t->position();
  float rotation = t->rotation();
  Vector3 s = t->lossyScale();
  detail::ColliderShape local = c.LocalShape();
  int layer = std::clamp(c.gameObject()->layer(), 0, kLayerCount - 1);
  bool placed = e.proxy != b2_nullNode;
  if (placed && layer == e.layer && p.x == e.x && p.y == e.y && rotation == e.rotation && s.x == e.scaleX &&
      s.y == e.scaleY && local.center == e.center && local.size == e.size)
    return false;

  // Read before BuildShape overwrites e.xf; MoveProxy needs the displacement.
  b2Vec2 previous = e.xf.p;
  e.x = p.x, e.y = p.y, e.rotation = rotation, e.scaleX = s.x, e.scaleY = s.y;
  e.center = local.center, e.size = local.size;
  BuildShape(c, e.shape, e.xf);
  e.shape.ComputeAABB(&e.aabb, e.xf, 0);
  if (placed && layer != e.layer) {
    // A proxy id is valid only in the tree that made it, so a layer change needs a new proxy.
    Tree(e.layer).DestroyProxy(e.proxy);
    placed = false;
  }
  if (placed) {
    Tree(layer).MoveProxy(e.proxy, e.aabb, e.xf.p - previous);
  } else {
    e.layer = layer;
    e.proxy = Tree(layer).CreateProxy(e.aabb, &e);
  }
  return true;
}

void Box2DPhysicsWorld2D::Query(detail::ColliderEntry& a) {
  _found.clear();
  std::uint32_t mask = collisionMasks[static_cast<std::size_t>(a.layer)];
  for (int layer = 0; layer < kLayerCount; ++layer) {
    const auto& tree = _trees[static_cast<std::size_t>(layer)];
    if (!tree || !(mask & (1u << layer))) continue;
    // Marks where this layer's candidates begin, so the filter leaves those already accepted from
    // earlier layers alone.
    std::size_t first = _found.size();
    QueryCollector collector{tree.get(), &_found};
    tree->Query(&collector, a.aabb);
    // Keep only exact overlaps with a trigger among the two, between different objects.
    auto keep = std::remove_if(_found.begin() + static_cast<std::ptrdiff_t>(first), _found.end(),
                               [&](detail::ColliderEntry* b) {
                                 if (b == &a || b->collider->gameObject() == a.collider->gameObject()) return true;
                                 if (!a.collider->isTrigger() && !b->collider->isTrigger()) return true;
                                 // The tree compares enlarged bounding boxes, so a candidate may
                                 // not really overlap.
                                 return !b2TestOverlap(&a.shape, 0, &b->shape, 0, a.xf, b->xf);
                               });
    _found.erase(keep, _found.end());
  }

  // Pairs this collider no longer has.
  for (std::size_t i = a.partners.size(); i-- > 0;) {
    // Walking backwards keeps i valid while RemovePair erases from this same list.
    detail::ColliderEntry* p = a.partners[i];
    if (std::find(_found.begin(), _found.end(), p) == _found.end()) RemovePair(a, *p);
  }
  for (detail::ColliderEntry* b : _found) {
    // When both colliders moved, the second query finds the pair already recorded, and no second
    // enter is queued.
    if (!_pairs.insert(PairKey(a.id, b->id)).second) continue;
    a.partners.push_back(b);
    b->partners.push_back(&a);
    _enters.push_back({a.ref, b->ref});
  }
}

// Clears the key and both partner lists together; a key left behind would suppress the enter of
// the next contact.
void Box2DPhysicsWorld2D::RemovePair(detail::ColliderEntry& a, detail::ColliderEntry& b) {
  _pairs.erase(PairKey(a.id, b.id));
  std::erase(a.partners, &b);
  std::erase(b.partners, &a);
}

void Box2DPhysicsWorld2D::Deliver(const Ref<Collider2D>& target, const Ref<Collider2D>& other) {
  Collider2D* t = target.Get();
  Collider2D* o = other.Get();
  // Checked for each delivery, since an earlier handler may have destroyed or disabled either
  // side.
  if (!Reachable(t) || !Reachable(o)) return;
  engine().SendTriggerEnter(t->gameObject(), o);
}

}  // namespace engine
