#pragma once
// The marker placed below a wave's end line (and above the spawn point when a run resumes inside
// a stage). Its alert icon shows while the checkpoint still lies ahead of the colony.
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Tunnelwick::Elements {

class Checkpoint : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> alertIcon;

  // The alert icon is shown exactly when isComplete is false.
  void SetComplete(bool isComplete);
};

}  // namespace Tunnelwick::Elements
