#pragma once
// A frame-by-frame sprite animation driven from outside: it holds frame lists, shows one frame of
// the selected list on `spriteView` and steps only when told to (by code, or by clip events of
// the same names from the object's animator). When a list with an end trigger runs out, the
// trigger goes to `animator` and its state machine decides what comes next.
//
// NextSprite: the index moves on modulo the list's length; past the last frame it wraps to 0
// without showing frame 0: a list without an end trigger keeps its last frame one step longer and
// then cycles through frames 1 to L - 1 (frame 0 shows again only through SelectAnimation or
// FirstSprite); a list with one fires it and keeps showing its last frame.
//
// A selected index outside `animations`, or an empty list, is a set-up fault: the operation warns
// (once, until the lists or the selection change) and does nothing. Without a sprite view the
// indices still move and the triggers still fire, nothing is shown; without an animator the end
// trigger is dropped; each with a warning.
#include <string>
#include <vector>

#include "Quillmere/QMSpriteAnimator/SpriteAnimation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMHelpers::Component {

class SpriteAnimator : public engine::Behaviour, public engine::AnimationEventReceiver {
 public:
  SpriteAnimator();

  engine::Ref<engine::Animator> animator;          // receives the end triggers; set in the scene
  engine::Ref<engine::SpriteRenderer> spriteView;  // shows the current frame; set in the scene
  std::vector<SpriteAnimation> animations;         // set in the scene or by SetAnimations

  // Replaces the lists and resets both indices; the shown sprite stays until the next step.
  void SetAnimations(std::vector<SpriteAnimation> anims);
  // Selects a list and shows its frame 0.
  void SelectAnimation(int index);
  void NextSprite();
  // One frame back; from frame 0 to the last frame.
  void PreviousSprite();
  void FirstSprite();
  void LastSprite();

  int SelectedAnimation() const { return _selectedAnimation; }
  int Index() const { return _index; }

 private:
  // The selected list when it has frames, else nullptr after a warning.
  const SpriteAnimation* Selected(const char* operation);
  void Show(const SpriteAnimation& animation, int frame);
  void WarnOnce(const std::string& message);

  int _selectedAnimation = 0;
  int _index = 0;
  std::vector<std::string> _warned;
};

}  // namespace Quillmere::QMHelpers::Component
