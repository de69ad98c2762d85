#pragma once
// Settings of the 2D physics service: gravity, layer names and the layer collision matrix.
// They belong to the process, like project settings, and survive engines and scene loads;
// ResetSettings restores the defaults.
//
// The service itself runs in the engine's physics phase (after input, before UI events and
// Update) whenever a collider or a body is enabled: it integrates the bodies that have a velocity
// or gravity, moves the colliders' broad-phase proxies to their transforms, finds the pairs that
// began to overlap and calls OnTriggerEnter2D on both objects of each, re-checking both before
// every call.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace engine {

class Physics2D {
 public:
  static constexpr int kLayerCount = 32;

  static Vector2 gravity();
  static void SetGravity(Vector2 value);

  // "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4), "UI" (5); others
  // are unnamed until named.
  static void SetLayerName(int layer, std::string name);
  static std::string LayerToName(int layer);  // "" for an unnamed or invalid layer
  static int NameToLayer(std::string_view name);  // -1 when no layer has the name
  // Bit mask of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

  // The matrix is symmetric; every pair of layers collides by default.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static std::uint32_t GetLayerCollisionMask(int layer);

  static void ResetSettings();

  // Colliders currently in the service (enabled on active objects), for tests and diagnostics.
  static std::size_t colliderCount();
  // Overlapping pairs currently known to the service.
  static std::size_t contactCount();
};

}  // namespace engine
