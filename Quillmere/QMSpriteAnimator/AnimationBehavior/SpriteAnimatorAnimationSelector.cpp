/*
 * Forwards a state's entry to SpriteAnimator::SelectAnimation on the animated object, which shows
 * frame 0 of the list, or warns and keeps its selection when the index is out of range or the list
 * is empty.
 */
#include "Quillmere/QMSpriteAnimator/AnimationBehavior/SpriteAnimatorAnimationSelector.h"

#include "Quillmere/QMSpriteAnimator/SpriteAnimator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Quillmere::QMHelpers::AnimationBehaviours {

void SpriteAnimatorAnimationSelector::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                                   int) {
  // Looked up on each entry, since this instance may serve several animators.
  auto* spriteAnimator = animator.gameObject()->GetComponent<Component::SpriteAnimator>();
  if (!spriteAnimator) {
    engine::Log::Warning("SpriteAnimatorAnimationSelector: " + animator.gameObject()->name() +
                         " has no SpriteAnimator to select animation " + std::to_string(animationIndex) +
                         " on entering " + state.name);
    return;
  }
  spriteAnimator->SelectAnimation(animationIndex);
}

}  // namespace Quillmere::QMHelpers::AnimationBehaviours
