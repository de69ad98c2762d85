/*
 * Steps through frame lists by moving two indices, the selected list and the frame in it, and
 * handing the resulting sprite to the view. The stepping methods first pass through Selected,
 * which vets the list, and then through Show, which tolerates a missing view. Animation events
 * reach the same methods through the bindings made in the constructor. Warnings go through
 * WarnOnce, whose memory is cleared when the lists are replaced or another list is selected.
 */
#include "Quillmere/QMSpriteAnimator/SpriteAnimator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Quillmere::QMHelpers::Component {

SpriteAnimator::SpriteAnimator() {
  BindAnimationEvent("NextSprite", [this] { NextSprite(); });
  BindAnimationEvent("PreviousSprite", [this] { PreviousSprite(); });
  BindAnimationEvent("FirstSprite", [this] { FirstSprite(); });
  BindAnimationEvent("LastSprite", [this] { LastSprite(); });
  // The clip event's integer parameter carries the list index.
  BindAnimationEvent("SelectAnimation", [this](const engine::AnimationEvent& e) { SelectAnimation(e.intParameter); });
}

void SpriteAnimator::WarnOnce(const std::string& message) {
  if (std::find(_warned.begin(), _warned.end(), message) != _warned.end()) return;
  _warned.push_back(message);
  engine::Log::Warning("SpriteAnimator on " + gameObject()->name() + ": " + message);
}

const SpriteAnimation* SpriteAnimator::Selected(const char* operation) {
  int count = static_cast<int>(animations.size());
  // Checked on every step because `animations` is public and can shrink without the selection
  // being reset.
  if (_selectedAnimation < 0 || _selectedAnimation >= count) {
    WarnOnce(std::string(operation) + " does nothing: animation " + std::to_string(_selectedAnimation) +
             " is not among its " + std::to_string(count));
    return nullptr;
  }
  const SpriteAnimation& animation = animations[static_cast<std::size_t>(_selectedAnimation)];
  if (animation.Length() == 0) {
    WarnOnce(std::string(operation) + " does nothing: animation " + std::to_string(_selectedAnimation) +
             " has no frames");
    return nullptr;
  }
  return &animation;
}

void SpriteAnimator::Show(const SpriteAnimation& animation, int frame) {
  if (!spriteView) {
    WarnOnce("no sprite view to show its frames on");
    return;
  }
  spriteView->SetSprite(animation[frame]);
}

void SpriteAnimator::SetAnimations(std::vector<SpriteAnimation> anims) {
  animations = std::move(anims);
  _selectedAnimation = 0;
  _index = 0;
  _warned.clear();
}

void SpriteAnimator::SelectAnimation(int index) {
  int count = static_cast<int>(animations.size());
  if (index < 0 || index >= count) {
    WarnOnce("SelectAnimation(" + std::to_string(index) + ") does nothing: it has " + std::to_string(count) +
             " animations");
    return;
  }
  if (animations[static_cast<std::size_t>(index)].Length() == 0) {
    WarnOnce("SelectAnimation(" + std::to_string(index) + ") does nothing: that animation has no frames");
    return;
  }
  // Selecting the same list again keeps the warnings already given silenced, so a clip that
  // reselects it in a loop does not flood the log.
  if (index != _selectedAnimation) _warned.clear();
  _selectedAnimation = index;
  _index = 0;
  Show(animations[static_cast<std::size_t>(index)], 0);
}

void SpriteAnimator::NextSprite() {
  const SpriteAnimation* animation = Selected("NextSprite");
  if (!animation) return;
  int length = animation->Length();
  // With 4 frames, index 3 becomes 0, which marks the end of the list. A list of one frame gives 0
  // on every call, so each step counts as its end.
  _index = (_index + 1) % length;
  if (_index != 0) {
    Show(*animation, _index);
    return;
  }
  // Leaves frame L - 1 on the view while _index is already 0, so the next call shows frame 1.
  if (animation->TriggerOnEnd().empty()) return;
  if (animator) animator->SetTrigger(animation->TriggerOnEnd());
  else WarnOnce("no animator to fire '" + animation->TriggerOnEnd() + "' on");
  // The last frame is shown again although _index is 0; a further NextSprite would go on with
  // frame 1 unless the state machine selects something else first.
  Show(*animation, length - 1);
}

void SpriteAnimator::PreviousSprite() {
  const SpriteAnimation* animation = Selected("PreviousSprite");
  if (!animation) return;
  // The wrap is handled apart because 0 - 1 would leave the range; with 4 frames, 0 goes to 3 and
  // 3 goes to 2.
  _index = _index == 0 ? animation->Length() - 1 : _index - 1;
  Show(*animation, _index);
}

void SpriteAnimator::FirstSprite() {
  const SpriteAnimation* animation = Selected("FirstSprite");
  if (!animation) return;
  _index = 0;
  Show(*animation, 0);
}

void SpriteAnimator::LastSprite() {
  const SpriteAnimation* animation = Selected("LastSprite");
  if (!animation) return;
  _index = animation->Length() - 1;
  Show(*animation, _index);
}

}  // namespace Quillmere::QMHelpers::Component
