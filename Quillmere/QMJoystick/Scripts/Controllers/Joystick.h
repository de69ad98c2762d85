#pragma once
// The floating touch stick: shown where a finger touches down outside the UI, its head follows
// that finger, it reports a steering value in every frame while the finger is down and once more
// when the finger lifts. The stick's object is the base from which the deflection is measured;
// `head` (the knob) and `center` (the dead-zone disc at the base) are its children.
//
// JoystickManager feeds it the frame's first touch; it reads no input itself. At its start it
// sizes itself from the visible world, becomes a child of the camera rig (so it travels with the
// view) and hides.
//
// Callers rely on: OnJoystickMove in every frame a finger is down on the unlocked stick, also
// standing still; OnJoystickHide once, after the finger has lifted; Lock never raises
// OnJoystickHide, so a listener that must stop on a lock does that itself.
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Quillmere::QMJoystick {

class Joystick : public engine::Behaviour {
 public:
  // Raised when the stick is shown under a new touch.
  engine::Action<> OnJoystickShow;
  // (dead-zone flag, value): after every move of the stick.
  engine::Action<bool, engine::Vector2> OnJoystickMove;
  // (dead-zone flag, value) read while still shown: the finger has lifted, the stick hides next.
  engine::Action<bool, engine::Vector2> OnJoystickHide;

  // The screen, in pixels, in whose pixels referenceRadius is given.
  engine::Vector2Int referenceScreen{1080, 1920};
  // The stick's radius in pixels of the reference screen.
  float referenceRadius = 0.0f;
  // Share of the radius within which the stick counts as idle (inclusive).
  float deadZone = 0.2f;
  // Factor on the value by deflection 0..1. A curve without keys counts as none: a constant 1.
  engine::AnimationCurve valueCurve;
  engine::Ref<engine::Transform> head;
  // The value is measured from its position.
  engine::Ref<engine::Transform> center;
  float multiplier = 1.0f;

  bool IsLocked() const { return _isLocked; }
  // A finger is down for the stick; kept up to date while locked too.
  bool IsTouched() const { return _isTouched; }
  bool IsInitialized() const { return _isInitialized; }

  // position: world point of the finger.
  void Show(engine::Vector2 position);
  void MoveStick(engine::Vector2 position);
  void Hide();
  // Hides the stick without a callback; moves are ignored until Unlock.
  void Lock();
  // Shows the stick again where it stood if a finger is still down; no callback.
  void Unlock();
  // Handler of the visible world size (world units): the radius through the smaller side.
  void CalculateRadius(float width, float height);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsShown() const;
  engine::Vector2 Value() const;
  bool IsDeadZone() const;
  engine::Vector2 CurvedValue() const;

  float _radius = 0.0f;  // world units
  bool _isLocked = false;
  bool _isTouched = false;
  bool _isInitialized = false;
  // The manager whose world-size callback holds CalculateRadius, and the handler's token.
  engine::Ref<QMScreenManager::ScreenManager> _screenManager;
  engine::CallbackToken _worldSizeHandler = 0;
};

}  // namespace Quillmere::QMJoystick
