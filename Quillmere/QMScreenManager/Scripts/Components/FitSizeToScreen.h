#pragma once
// Sizes its UI rectangle to a share of the visible world: the size delta's x to FitRatio.x of
// the width and y to FitRatio.y of the height, at 100 UI units a world unit, each times
// Multiplier, at its start and whenever the screen manager announces a new world size. An axis
// changes only when its product is above 0. Needs a UI rectangle and a screen manager; without
// either it logs an error and does nothing.
#include "Quillmere/QMScreenManager/Scripts/Components/WorldSizeSubscription.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMScreenManager::Components {

class FitSizeToScreen : public engine::Behaviour {
 public:
  enum class Axis : int { X = 1, Y = 16, Both = 17 };

  engine::Vector2 FitRatio() const { return _fitRatio; }
  engine::Vector2 Multiplier() const { return _multiplier; }
  // Scene set-up.
  void SetFitRatio(engine::Vector2 value) { _fitRatio = value; }
  void SetMultiplier(engine::Vector2 value) { _multiplier = value; }
  Axis selectedAxis = Axis::Both;

  // A world-size handler despite its name: width, height in world units.
  void OnScreenSizeChange(float width, float height);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Vector2 _fitRatio{0.0f, 0.0f};
  engine::Vector2 _multiplier{1.0f, 1.0f};
  WorldSizeSubscription _worldSize;
};

}  // namespace Quillmere::QMScreenManager::Components
