/*
 * Converts points, rotations and scales between a transform's own space and world space, and edits
 * and searches the hierarchy. Only the local values are stored; world values are worked out
 * through the parent chain on each read, so moving a parent needs no update of its children.
 * Parent links come from the GameObjects, and sibling order is the order of the owner list in the
 * engine's object registry.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "scene/ObjectRegistry.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Positive angles turn counterclockwise with y up: (1, 0) by 90 degrees gives about (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
  if (degrees == 0.0f) return v;
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A zero scale cannot be undone; 0 stands in for the infinity or NaN that a division would give.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parentObject();
  return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

// Scales, rotates, then translates, and hands the result to the parent. With scale 2, rotation 90
// and position (5, 0, 0), local (1, 0, 0) becomes (2, 0), then (0, 2), then (5, 2, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector2 xy = Rotate({local.x * _localScale.x, local.y * _localScale.y}, _localRotation);
  Vector3 inParent{xy.x + _localPosition.x, xy.y + _localPosition.y, local.z * _localScale.z + _localPosition.z};
  Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, starting at the outermost ancestor: (5, 2, 0) from
// the example there goes back to (1, 0, 0). An axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Transform* p = parent();
  Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vector2 xy = Rotate({inParent.x - _localPosition.x, inParent.y - _localPosition.y}, -_localRotation);
  return {SafeDiv(xy.x, _localScale.x), SafeDiv(xy.y, _localScale.y),
          SafeDiv(inParent.z - _localPosition.z, _localScale.z)};
}

Vector3 Transform::position() const {
  Transform* p = parent();
  return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
  Transform* p = parent();
  _localPosition = p ? p->InverseTransformPoint(world) : world;
}

// Angles are summed without wrapping, so 270 under a parent at 180 reads as 450.
float Transform::rotation() const {
  Transform* p = parent();
  return p ? p->rotation() + _localRotation : _localRotation;
}

void Transform::SetRotation(float degrees) {
  Transform* p = parent();
  _localRotation = p ? degrees - p->rotation() : degrees;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a rotated child of
// an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  Transform* p = parent();
  if (!p) return _localScale;
  Vector3 ps = p->lossyScale();
  return {ps.x * _localScale.x, ps.y * _localScale.y, ps.z * _localScale.z};
}

Vector2 Transform::up() const { return Rotate({0.0f, 1.0f}, rotation()); }
Vector2 Transform::right() const { return Rotate({1.0f, 0.0f}, rotation()); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* target = newParent ? newParent->gameObject() : nullptr;
  if (target == go->parentObject()) return;
  // A cycle would make the parent walks in root() and IsChildOf() endless. IsChildOf() counts the
  // transform itself, so this also rules out being one's own parent.
  ENGINE_ASSERT(!newParent || !newParent->IsChildOf(this), "SetParent would make an object its own ancestor");
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "SetParent needs a running engine");

  // Read before Reparent, since these values are computed through the old parent.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  auto& objects = e->objects();
  objects.Reparent(go, target);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3{1, 1, 1};
    // A world scale of 2 under a parent of scale 4 is stored as 0.5.
    _localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
  }
  // Last, so that steps woken by the new parent see the object where it stays.
  objects.RefreshActivity(go);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& children = gameObject()->children();
  ENGINE_ASSERT(index >= 0 && index < static_cast<int>(children.size()), "child index out of range");
  return children[static_cast<std::size_t>(index)]->transform();
}

// Linear search of the list that owns the object; -1 if the object is not in it.
int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  auto& list = Engine::Current()->objects().OwnerList(go);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == go) return static_cast<int>(i);
  return -1;
}

void Transform::SetAsLastSibling() {
  GameObject* go = gameObject();
  auto& list = Engine::Current()->objects().OwnerList(go);
  auto it = std::find_if(list.begin(), list.end(), [go](auto& p) { return p.get() == go; });
  // Moves one entry to the end and keeps the order of the others: b in a, b, c, d gives a, c, d,
  // b.
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

// Looks at direct children only; among equal names the first in sibling order wins.
Transform* Transform::Find(const std::string& name) const {
  for (auto& child : gameObject()->children())
    if (child->name() == name) return child->transform();
  return nullptr;
}

// A transform counts as a child of itself, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

}  // namespace engine
