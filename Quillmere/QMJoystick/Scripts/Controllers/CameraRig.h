#pragma once
// The object the stick travels with as the view scrolls: the game's camera manager is one. The
// kit names this interface instead of the game's class, so that the kit links without the game.
#include "engine/scene/Transform.h"

namespace Quillmere::QMJoystick {

class CameraRig {
 public:
  // The rig's object, whose position is the view's position.
  virtual engine::Transform* RigTransform() const = 0;

 protected:
  CameraRig() = default;
  ~CameraRig() = default;
  CameraRig(const CameraRig&) = default;
  CameraRig& operator=(const CameraRig&) = default;
};

}  // namespace Quillmere::QMJoystick
