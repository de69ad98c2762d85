#pragma once
// The manager on the camera rig, the object whose position is the view's position. Late in each
// frame it measures the visible band, lays a background tile below the band when the band's bottom
// edge reaches the last tile, drops the oldest tile it laid once that has scrolled wholly above the
// band, and moves the view down after the player colony: only ever down, only along y.
//
// At most one tile is laid and one dropped per frame, and a tile is dropped only in a frame in
// which one is laid; tiles the scene held at start are never dropped. The joystick travels with
// the view as a child of this object.
#include <deque>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Quillmere/QMJoystick/Scripts/Controllers/CameraRig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"

namespace Tunnelwick::Managers {

class CameraManager : public Quillmere::QMHelpers::Base::Singleton<CameraManager>,
                      public Quillmere::QMJoystick::CameraRig {
 public:
  // Creep of the view toward its follow line while the colony moves, world units per second.
  static constexpr float kCreepSpeed = 0.3f;

  // Set in the scene: new tiles go under backgroundParent; backgroundRef is one tile, holding a
  // sprite on its root or a child.
  engine::Ref<engine::Transform> backgroundParent;
  engine::Prefab backgroundRef;

  // World y of the visible band's edges, from the view's position before this frame's move.
  float TopY() const { return _topY; }
  void SetTopY(float value) { _topY = value; }
  float BottomY() const { return _bottomY; }
  void SetBottomY(float value) { _bottomY = value; }
  // World y of the last tile laid; set in the scene to the y of the lowest tile it holds.
  float LastBackgroundY() const { return _lastBackgroundY; }
  void SetLastBackgroundY(float value) { _lastBackgroundY = value; }
  // World height of one tile, measured at start; 0 when the template has no sprite to measure.
  float BackgroundHeight() const { return _backgroundHeight; }

  // Follows target downward, keeping the view offset (view y - target y) above it. Following ends
  // when the target is destroyed.
  void Follow(engine::Ref<engine::Transform> target, float offset);

  engine::Transform* RigTransform() const override { return transform(); }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void BackgroundStep(float y, float visibleHeight);
  void FollowStep(float y);
  static bool IsPlayerColonyMoving();

  engine::Ref<engine::Transform> _followTarget;
  float _followOffset = 0.0f;
  float _topY = 0.0f;
  float _bottomY = 0.0f;
  float _lastBackgroundY = 0.0f;
  float _backgroundHeight = 0.0f;
  std::deque<engine::Ref<engine::GameObject>> _backgrounds;  // laid by this manager, oldest first
};

}  // namespace Tunnelwick::Managers
