/*
 * Keeps a button's pressed and interactable state and tints a graphic to match. State changes end
 * in ApplyTransition, which picks the colour from the current fields alone, so their order does
 * not matter.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool value) {
  _interactable = value;
  // Otherwise the button would look pressed when made interactable again.
  if (!value) _pressed = false;
  ApplyTransition();
}

void Button::SetColors(const ColorBlock& colors) {
  _colors = colors;
  ApplyTransition();
}

// The flag tells a graphic set to null, which turns tinting off, from one never set, which falls
// back to the Graphic on the same object.
Graphic* Button::targetGraphic() const { return _targetGraphicSet ? _targetGraphic.Get() : GetComponent<Graphic>(); }

void Button::SetTargetGraphic(Graphic* graphic) {
  _targetGraphic = graphic;
  _targetGraphicSet = true;
  ApplyTransition();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!_interactable) return;
  _pressed = true;
  ApplyTransition();
}

void Button::OnPointerUp(PointerEventData&) {
  _pressed = false;
  ApplyTransition();
}

void Button::OnPointerClick(PointerEventData&) {
  if (!_interactable || !isActiveAndEnabled() || IsMarkedForDestroy()) return;
  onClick.Invoke();
}

void Button::OnEnable() { ApplyTransition(); }

void Button::OnDisable() {
  _pressed = false;
  ApplyTransition();
}

void Button::ApplyTransition() {
  Graphic* g = targetGraphic();
  if (!g) return;
  // Disabled wins over pressed.
  g->SetTintColor(!_interactable ? _colors.disabledColor : _pressed ? _colors.pressedColor : _colors.normalColor);
}

}  // namespace engine
