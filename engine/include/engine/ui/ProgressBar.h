#pragma once
// A bar with a value from 0 to 1, shown as the fill amount of its fill image (a Filled Image; by
// default the image on the bar's own object). Set shows a value at once; AnimateTo moves the
// shown value toward a new one at animationSpeed per second of game time, in the bar's per-frame
// step (so it stands still while the game is paused or the bar is hidden). Values outside 0..1 are
// clamped.
#include "engine/scene/Behaviour.h"

namespace engine {

class Image;

class ProgressBar final : public Behaviour {
 public:
  Image* fillImage() const;
  void SetFillImage(Image* image);

  // The value shown now.
  float value() const { return _value; }
  // Where the animation is heading; the shown value once it has arrived or after Set.
  float targetValue() const { return _target; }
  // Shows `value` at once; an animation under way stops.
  void Set(float value);
  void AnimateTo(float value);
  // Share of the bar per second; 0 or less jumps at once.
  float animationSpeed() const { return _speed; }
  void SetAnimationSpeed(float perSecond) { _speed = perSecond; }

 protected:
  void Update() override;

 private:
  void Show();

  Ref<Image> _fillImage;
  bool _fillImageSet = false;
  float _value = 0.0f;
  float _target = 0.0f;
  float _speed = 2.0f;
};

}  // namespace engine
