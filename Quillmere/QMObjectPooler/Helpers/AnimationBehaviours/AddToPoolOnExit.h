#pragma once
// A state behaviour that gives the animated object back to its pool `delayFrame` frames after the
// animator leaves the state (0 or less: at once, inside the exit notification).
//
// A state behaviour cannot run routines, so the frame count runs on the main camera's object, on
// its first behaviour other than the camera: the wait goes on while the animated object is out and
// ends with that host. It gives back the first PoolingBehaviour on the animated object, unless that
// object is gone or has been given back and taken out again meanwhile.
#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace Quillmere::QMObjectPooler::Helpers::AnimationBehaviours {

class AddToPoolOnExit : public engine::StateMachineBehaviour {
 public:
  // Frames to wait after the state was left.
  int delayFrame = 0;

  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace Quillmere::QMObjectPooler::Helpers::AnimationBehaviours
