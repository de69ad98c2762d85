#include "Quillmere/QMHelpers/AnimationBehaviours/DestroyOnExit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace Quillmere::QMHelpers::AnimationBehaviours {

void DestroyOnExit::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  engine::Destroy(animator.gameObject());
}

}  // namespace Quillmere::QMHelpers::AnimationBehaviours
