#pragma once
// Settings of the current engine's 2D physics system (PhysicsWorld2D): gravity, layer names and
// the layer collision matrix. They belong to that engine's world and survive its scene loads; a
// new engine starts from the defaults, and ResetSettings restores them.
//
// The system runs in the engine's physics phase (after input, before UI events and Update).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace engine {

class Physics2D {
 public:
  static constexpr int kLayerCount = 32;  // the same as PhysicsWorld2D::kLayerCount

  static Vector2 gravity();
  static void SetGravity(Vector2 value);

  // "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4), "UI" (5); others
  // are unnamed until named.
  static void SetLayerName(int layer, std::string name);
  static std::string LayerToName(int layer);      // "" for an unnamed or invalid layer
  static int NameToLayer(std::string_view name);  // -1 when no layer has the name
  // Bit mask of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

  // The matrix is symmetric; every pair of layers collides by default.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static std::uint32_t GetLayerCollisionMask(int layer);

  static void ResetSettings();

  // Colliders currently in the world (enabled on active objects), for tests and diagnostics.
  static std::size_t colliderCount();
  // Overlapping pairs currently known to the world.
  static std::size_t contactCount();
};

}  // namespace engine
