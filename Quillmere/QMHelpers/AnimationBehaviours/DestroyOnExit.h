#pragma once
// Attached to an animator controller's state: leaving the state destroys the whole animated
// object (at the end of the frame, as every destroy), so an effect ends with its animation.
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace Quillmere::QMHelpers::AnimationBehaviours {

class DestroyOnExit : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace Quillmere::QMHelpers::AnimationBehaviours
