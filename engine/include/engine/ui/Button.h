#pragma once
// A button: a click on release over it (see ui/EventHandlers.h) calls the listeners of onClick
// while it is interactable, active and enabled. Its target graphic (by default the graphic on its
// own object) is tinted with the colour block's colour for its state: normal, pressed while a
// finger holds it, disabled while not interactable. The tint is applied at once, whenever the
// state, the colours or the target change.
//
// A subclass that overrides OnEnable or OnDisable calls the base's.
#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  UIEvent<> onClick;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool value);
  const ColorBlock& colors() const { return _colors; }
  void SetColors(const ColorBlock& colors);
  // The graphic the state colours tint; nullptr for none.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  // A finger holds it down now.
  bool isPressed() const { return _pressed; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyTransition();

  bool _interactable = true;
  bool _pressed = false;
  ColorBlock _colors;
  Ref<Graphic> _targetGraphic;
  bool _targetGraphicSet = false;  // SetTargetGraphic was called: no default from the object
};

}  // namespace engine
