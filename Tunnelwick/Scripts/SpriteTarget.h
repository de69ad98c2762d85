#pragma once
// A reward sprite that flies from a pickup's place in the world to its HUD icon, then disappears
// 0.1 s after it arrives. The destination is fixed when the flight starts.
#include <functional>

#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Tunnelwick {

class SpriteTarget : public engine::Behaviour {
 public:
  // The HUD icon to fly to; written by the caller before the flight.
  engine::Ref<engine::Transform> spriteTarget;
  float durationToTarget = 0.5f;  // seconds
  float delayToTarget = 0.0f;     // seconds
  // The scale the sprite takes under the icon, on every axis; the template's to set, so that the
  // pickups that send it need no number of their own.
  float hudScale = 1.0f;

  void SetTarget(engine::Transform* target) { spriteTarget = target; }
  // Moves under the icon's parent keeping its world position, takes `scale`, and tweens its local
  // position to the icon's with an in-back ease; at the end calls onComplete (if any) and is
  // destroyed 0.1 s later. A sprite destroyed on the way never calls onComplete.
  void GoToTarget(engine::Vector3 scale, std::function<void()> onComplete = {});
};

}  // namespace Tunnelwick
