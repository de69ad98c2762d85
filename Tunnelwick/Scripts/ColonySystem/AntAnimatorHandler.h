#pragma once
// The ant's animation controller as the ant uses it: the trigger "Attack" and the walk speed
// "SpeedPercentage".
#include "engine/animation/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Tunnelwick::ColonySystem {

class AntAnimatorHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;  // set in the template

  void TriggerAttack();
  void ResetTriggerAttack();
  void SetSpeedPercentage(float percentage);
};

}  // namespace Tunnelwick::ColonySystem
