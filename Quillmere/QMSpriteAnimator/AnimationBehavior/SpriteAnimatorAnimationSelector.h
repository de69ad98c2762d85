#pragma once
// Attached to a state of a sprite animator's controller: entering the state selects frame list
// `animationIndex` on the SpriteAnimator of the animated object. It keeps nothing per animator, so
// one instance serves every animator of the controller.
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace Quillmere::QMHelpers::AnimationBehaviours {

class SpriteAnimatorAnimationSelector : public engine::StateMachineBehaviour {
 public:
  int animationIndex = 0;  // set in the controller

  // Warns and does nothing when the animated object carries no SpriteAnimator.
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace Quillmere::QMHelpers::AnimationBehaviours
