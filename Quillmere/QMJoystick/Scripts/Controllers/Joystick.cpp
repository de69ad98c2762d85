/*
 * Turns the finger's world points into a steering value and raises the stick's events with it.
 * Show places the base, MoveStick puts the head on the finger and holds it within _radius, and
 * Value derives the deflection from the offset between head and center. CalculateRadius supplies
 * _radius, in Start and again when the world size changes. _isTouched is updated even under a
 * lock, so Unlock knows whether a finger is still down.
 */
#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"

#include <algorithm>
#include <string>

#include "Quillmere/QMHelpers/Extensions/VectorExtensions.h"
#include "Quillmere/QMJoystick/Scripts/Controllers/CameraRig.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace Quillmere::QMJoystick {

using engine::Vector2;
using engine::Vector3;
using QMScreenManager::ScreenManager;

void Joystick::Start() {
  CalculateRadius(ScreenManager::WorldWidth(), ScreenManager::WorldHeight());
  _screenManager = ScreenManager::Instance();
  engine::Ref<Joystick> self(this);
  // The lambda tests its Ref, so a call that comes after the stick is gone does nothing; OnDestroy
  // needs the token to unsubscribe.
  _worldSizeHandler = _screenManager->OnScreenWorldSizeChange += [self](float width, float height) {
    if (self) self->CalculateRadius(width, height);
  };
  CameraRig* rig = engine::FindObjectOfType<CameraRig>();
  ENGINE_ASSERT(rig != nullptr, "Joystick: no camera rig in the loaded scenes to travel with");
  transform()->SetParent(rig->RigTransform(), true);
  gameObject()->SetActive(false);
  _isInitialized = true;
}

void Joystick::OnDestroy() {
  if (_screenManager) _screenManager->OnScreenWorldSizeChange -= _worldSizeHandler;
}

bool Joystick::IsShown() const { return gameObject()->activeSelf(); }

Vector2 Joystick::Value() const {
  if (!IsShown() || _radius <= 0.0f) return {};
  Vector3 h = head->position();
  Vector3 c = center->position();
  return {(h.x - c.x) / _radius, (h.y - c.y) / _radius};
}

bool Joystick::IsDeadZone() const { return Value().magnitude() <= deadZone; }

Vector2 Joystick::CurvedValue() const {
  Vector2 value = Value();
  float factor = valueCurve.length() > 0 ? valueCurve.Evaluate(value.magnitude()) : 1.0f;
  return value * multiplier * factor;
}

void Joystick::Show(Vector2 position) {
  _isTouched = true;
  if (_isLocked) return;
  gameObject()->SetActive(true);
  OnJoystickShow();
  transform()->SetPosition({position.x, position.y, 0.0f});
}

// With radius 2 and the finger 3 to the right of the base, a dynamic stick moves its base 1 to the
// right, while a fixed one keeps its base and pulls the head back to 2.
void Joystick::MoveStick(Vector2 position) {
  if (_isLocked || !IsShown()) return;
  Vector3 base = transform()->position();
  head->SetPosition({position.x, position.y, 0.0f});
  Vector2 d{position.x - base.x, position.y - base.y};
  float distance = d.magnitude();
  if (distance > _radius) {
    Vector2 direction = distance > 0.00001f ? d / distance : Vector2{};
    JoystickManager* manager = JoystickManager::Instance();
    if (manager && manager->IsDynamicJoystick()) {
      Vector3 h = head->position();
      transform()->SetPosition({h.x - direction.x * _radius, h.y - direction.y * _radius, h.z});
      // The head is the stick's child: put it back on the finger, one radius from the new base.
      head->SetPosition(h);
    } else {
      head->SetLocalPosition({direction.x * _radius, direction.y * _radius, 0.0f});
    }
  }
  OnJoystickMove(IsDeadZone(), CurvedValue());
}

void Joystick::Hide() {
  _isTouched = false;
  if (_isLocked || !IsShown()) return;
  // Raised before the object is deactivated, because Value returns zero for a hidden stick.
  OnJoystickHide(IsDeadZone(), CurvedValue());
  gameObject()->SetActive(false);
}

void Joystick::Lock() {
  _isLocked = true;
  if (_isInitialized) gameObject()->SetActive(false);
}

void Joystick::Unlock() {
  _isLocked = false;
  if (_isTouched) gameObject()->SetActive(true);
}

void Joystick::CalculateRadius(float width, float height) {
  int referenceSide = QMHelpers::Extensions::VectorExtensions::Min(referenceScreen);
  if (referenceSide > 0) {
    // A referenceRadius of 108 on 1080 x 1920 pixels, in a world of 9 x 16 units, gives 108 * 9 /
    // 1080 = 0.9.
    _radius = referenceRadius * (std::min(width, height) / static_cast<float>(referenceSide));
  } else {
    engine::Log::Warning("Joystick " + gameObject()->name() + ": referenceScreen " + std::to_string(referenceScreen.x) +
                         " x " + std::to_string(referenceScreen.y) + " has no size; the stick has radius 0");
    _radius = 0.0f;
  }
  // The scale is the dead zone's diameter: radius 0.9 and deadZone 0.2 give 0.36. A later change
  // of deadZone reaches the disc at the next call.
  center->SetLocalScale(Vector3::one() * (_radius * deadZone * 2.0f));
}

}  // namespace Quillmere::QMJoystick
