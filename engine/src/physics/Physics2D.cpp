/*
 * Static front for the physics settings, layer names and collision masks, which live in the
 * PhysicsWorld2D of the current engine. A layer outside the valid range is ignored or gets a
 * neutral answer.
 */
#include "engine/physics/Physics2D.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {
namespace {

// A layer serves both as an array index and as a shift count, so it has to pass here before either
// use.
bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount; }

PhysicsWorld2D& World() {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Physics2D needs a running engine");
  return e->Get<PhysicsWorld2D>();
}

}  // namespace

Vector2 Physics2D::gravity() { return World().gravity; }
void Physics2D::SetGravity(Vector2 value) { World().gravity = value; }

void Physics2D::SetLayerName(int layer, std::string name) {
  if (ValidLayer(layer)) World().layerNames[static_cast<std::size_t>(layer)] = std::move(name);
}

std::string Physics2D::LayerToName(int layer) {
  return ValidLayer(layer) ? World().layerNames[static_cast<std::size_t>(layer)] : std::string();
}

int Physics2D::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first layer that has no name.
  if (name.empty()) return -1;
  const auto& names = World().layerNames;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

// Unknown names add no bit. Names of layers 0 and 3 give 1 | 8 = 9.
std::uint32_t Physics2D::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  auto& masks = World().collisionMasks;
  // A set bit `to` in masks[from] means that the two layers collide. Ignoring 2 and 5 clears bit 5
  // of masks[2] and bit 2 of masks[5]; both are written so that the table stays symmetric.
  auto set = [&](int from, int to) {
    auto& m = masks[static_cast<std::size_t>(from)];
    if (ignore) m &= ~(1u << to);
    else m |= 1u << to;
  };
  set(layerA, layerB);
  set(layerB, layerA);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return !(World().collisionMasks[static_cast<std::size_t>(layerA)] & (1u << layerB));
}

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? World().collisionMasks[static_cast<std::size_t>(layer)] : 0u;
}

void Physics2D::ResetSettings() { World().ResetSettings(); }

std::size_t Physics2D::colliderCount() { return World().colliderCount(); }
std::size_t Physics2D::contactCount() { return World().contactCount(); }

}  // namespace engine
