/*
 * Shows a value from 0 to 1 as an Image's fill, either at once or moved toward a target by Update.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"
#include "engine/ui/Image.h"

namespace engine {

// Once SetFillImage has run, even with null, the object's own Image is not used.
Image* ProgressBar::fillImage() const { return _fillImageSet ? _fillImage.Get() : GetComponent<Image>(); }

void ProgressBar::SetFillImage(Image* image) {
  _fillImage = image;
  _fillImageSet = true;
  Show();
}

void ProgressBar::Set(float value) {
  _value = _target = std::clamp(value, 0.0f, 1.0f);
  Show();
}

void ProgressBar::AnimateTo(float value) {
  _target = std::clamp(value, 0.0f, 1.0f);
  if (_speed <= 0.0f) Set(_target);
}

void ProgressBar::Update() {
  if (_value == _target) return;
  float step = _speed * Time::deltaTime();
  // min and max stop exactly on the target, so the equality test above ends the animation.
  _value = _value < _target ? std::min(_target, _value + step) : std::max(_target, _value - step);
  Show();
}

void ProgressBar::Show() {
  if (Image* image = fillImage()) image->SetFillAmount(_value);
}

}  // namespace engine
