#pragma once
// Base of what a canvas draws (Image, Text): a colour, a tint that the toolkit's transitions set
// (a button's state colours) without touching the colour its owner set, and whether it takes
// pointer hits. A graphic is drawn, and hit, only on a UI element (a RectTransform) under an active
// Canvas, in hierarchy order: a later sibling draws above an earlier one and takes the hit first.
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  // A graphic that is no raycast target lets the pointer through to what lies below.
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }
  // Multiplies the colour channel by channel when drawn; white leaves it as it is.
  Color tintColor() const { return _tint; }
  void SetTintColor(Color c) { _tint = c; }
  // The colour as drawn: colour times tint.
  Color drawnColor() const { return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a}; }

  // The object's RectTransform, or nullptr on an object made without one.
  RectTransform* rectTransform() const;
  // The nearest Canvas on this object or above it, or nullptr.
  Canvas* canvas() const;

 protected:
  Graphic() = default;

 private:
  Color _color = Color::white();
  Color _tint = Color::white();
  bool _raycastTarget = true;
};

}  // namespace engine
