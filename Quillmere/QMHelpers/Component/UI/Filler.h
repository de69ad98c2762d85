#pragma once
// A horizontal bar whose fill image shrinks from the right: Set(v) puts the fill's right inset at
// (1 - v) of the range between the bar's width and the fill sprite's side borders, so at 0 the
// fill is just its borders wide and its nine-slice border is never squeezed (the fill stretched
// over the bar with a zero left inset). Measured at creation; every bar starts empty.
//
// Both images are set in the scene. A fill image without a sprite counts a border of 0; without
// either image Set does nothing (with a warning at creation).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
}

namespace Quillmere::QMHelpers::Component::UI {

class Filler : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> image;        // the bar
  engine::Ref<engine::Image> fillerImage;  // the fill

  // v clamped to 0..1.
  void Set(float value);

  // The editor's fill-in rule, for tools that edit a scene: a missing bar is the image on this
  // object, a missing fill the first image on this object or below it; then measures again.
  void OnValidate();

 protected:
  void Awake() override;

 private:
  void Setup();
  // Buttons for a scene editor's inspector; nothing in the program calls them.
  void Empty() { Set(0.0f); }
  void Full() { Set(1.0f); }
  void RandomValue();

  float _minWidth = 0.0f;  // the fill sprite's left plus right border, sprite pixels
  float _width = 0.0f;     // the bar's width, reference pixels
};

}  // namespace Quillmere::QMHelpers::Component::UI
