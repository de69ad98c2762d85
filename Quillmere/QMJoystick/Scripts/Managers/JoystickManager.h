#pragma once
// Reads the touches in every frame and drives the scene's stick with the frame's first touch.
// A touch whose first frame is over a UI element never shows the stick; while it stays the first
// touch it only moves a stick that is already shown. Other fingers are ignored. A lift is acted
// on in the first frame without any touch (the lifting finger is still listed, as ended, in the
// frame it lifts, and moves the stick once more).
#include <optional>
#include <vector>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMJoystick {

class Joystick;

class JoystickManager : public QMHelpers::Base::Singleton<JoystickManager> {
 public:
  // The stick it drives; null once gone.
  QMJoystick::Joystick* Joystick() const;
  // The stick's base follows a finger that moves beyond the radius.
  bool IsDynamicJoystick() const { return _isDynamicJoystick; }

  // Scene set-up.
  void SetJoystick(QMJoystick::Joystick* joystick);
  void SetIsDynamicJoystick(bool value) { _isDynamicJoystick = value; }

 protected:
  // The base's registration, then the scene's main camera.
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<QMJoystick::Joystick> _joystick;
  bool _isDynamicJoystick = false;
  std::vector<engine::Touch> _touches;  // of the current frame
  std::optional<engine::Touch> _firstTouch;
  engine::Ref<engine::Camera> _camera;
};

}  // namespace Quillmere::QMJoystick
