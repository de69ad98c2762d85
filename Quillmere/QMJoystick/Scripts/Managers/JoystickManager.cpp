/*
 * Update converts the first listed touch to a world point and passes it to the stick: Show when it
 * begins outside the UI, MoveStick in that same frame and later ones, Hide once no touch is
 * listed. SetJoystick has to come before the first Update, which asserts the stick.
 */
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"

#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "engine/core/Assert.h"
#include "engine/input/Input.h"

namespace Quillmere::QMJoystick {

QMJoystick::Joystick* JoystickManager::Joystick() const { return _joystick.Get(); }

void JoystickManager::SetJoystick(QMJoystick::Joystick* joystick) { _joystick = joystick; }

void JoystickManager::Awake() {
  Singleton::Awake();
  _camera = engine::Camera::main();
}

void JoystickManager::Update() {
  _touches = engine::Input::touches();
  _firstTouch = _touches.empty() ? std::nullopt : std::optional<engine::Touch>(_touches.front());

  ENGINE_ASSERT(_joystick, "JoystickManager: its joystick is missing");
  QMJoystick::Joystick& stick = *_joystick;
  if (!stick.IsInitialized()) return;
  if (!_firstTouch) {
    // Hide clears IsTouched even on a locked stick, so further frames without a touch do not call
    // it again.
    if (stick.IsTouched()) stick.Hide();
    return;
  }
  ENGINE_ASSERT(_camera, "JoystickManager: no main camera");
  engine::Vector3 world = _camera->ScreenToWorldPoint({_firstTouch->position.x, _firstTouch->position.y, 0.0f});
  if (_firstTouch->phase == engine::TouchPhase::Began) {
    if (engine::Input::IsPointerOverUI(_firstTouch->fingerId)) return;
    if (!stick.IsTouched()) stick.Show(world);
  }
  stick.MoveStick(world);
}

}  // namespace Quillmere::QMJoystick
