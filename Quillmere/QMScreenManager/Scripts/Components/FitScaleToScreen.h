#pragma once
// Scales its object to a share of the visible world: x to FitRatio.x of the width and y to
// FitRatio.y of the height, each times Multiplier, at its start and whenever the screen manager
// announces a new world size. An axis changes only when its share is above 0; the depth scale is
// set to 0 (nothing divides by it). Needs a screen manager in the scene; without one it logs an
// error and does nothing.
#include "Quillmere/QMScreenManager/Scripts/Components/WorldSizeSubscription.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMScreenManager::Components {

class FitScaleToScreen : public engine::Behaviour {
 public:
  enum class Axis : int { X = 1, Y = 16, Both = 17 };

  engine::Vector2 FitRatio() const { return _fitRatio; }
  engine::Vector2 Multiplier() const { return _multiplier; }
  // Scene set-up.
  void SetFitRatio(engine::Vector2 value) { _fitRatio = value; }
  void SetMultiplier(engine::Vector2 value) { _multiplier = value; }
  Axis selectedAxis = Axis::Both;

  // width, height: the visible world in world units.
  void OnScreenWorldSizeChange(float width, float height);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Vector2 _fitRatio{0.0f, 0.0f};
  engine::Vector2 _multiplier{1.0f, 1.0f};
  WorldSizeSubscription _worldSize;
};

}  // namespace Quillmere::QMScreenManager::Components
