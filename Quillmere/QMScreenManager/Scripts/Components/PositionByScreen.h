#pragma once
// Places its object at a share of the visible world, measured from the world origin (not from
// the camera): x at PositionRatio.x half-widths right of it and y at PositionRatio.y half-heights
// above it, plus PixelOffset at PixelPerUnit pixels a unit; depth 0. At its start and whenever the
// screen manager announces a new world size. Needs a screen manager; without one it logs an error
// and does nothing.
#include "Quillmere/QMScreenManager/Scripts/Components/WorldSizeSubscription.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMScreenManager::Components {

class PositionByScreen : public engine::Behaviour {
 public:
  enum class Axis : int { X = 1, Y = 16, Both = 17 };

  Axis axis = Axis::Both;
  engine::Vector2 PositionRatio() const { return _positionRatio; }
  engine::Vector2Int PixelOffset() const { return _pixelOffset; }
  float PixelPerUnit() const { return _pixelPerUnit; }
  // Scene set-up.
  void SetPositionRatio(engine::Vector2 value) { _positionRatio = value; }
  void SetPixelOffset(engine::Vector2Int value) { _pixelOffset = value; }
  void SetPixelPerUnit(float value) { _pixelPerUnit = value; }

  // Applies the current visible world size.
  void PositionObject();
  // width, height: the visible world in world units.
  void PositionObject(float width, float height);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Vector2 _positionRatio{0.0f, 0.0f};
  engine::Vector2Int _pixelOffset{0, 0};
  float _pixelPerUnit = 100.0f;
  WorldSizeSubscription _worldSize;
};

}  // namespace Quillmere::QMScreenManager::Components
