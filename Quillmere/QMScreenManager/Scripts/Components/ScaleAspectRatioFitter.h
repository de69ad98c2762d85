#pragma once
// Keeps its local scale in proportion: one axis (aspectMode) drives the other two through their
// ratios. Applied one frame after its start and then on every world-size announcement of the
// screen manager, so it runs after the components that fitted the scale in their start steps.
// Needs a screen manager; without one it logs an error and does nothing.
#include "Quillmere/QMScreenManager/Scripts/Components/WorldSizeSubscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/timing/Routine.h"

namespace Quillmere::QMScreenManager::Components {

class ScaleAspectRatioFitter : public engine::Behaviour {
 public:
  enum class AspectMode : int { XControlsYZ = 0, YControlsXZ = 1, ZControlsXY = 2 };

  AspectMode aspectMode = AspectMode::XControlsYZ;
  float xRatio = 0.0f;
  float yRatio = 0.0f;
  float zRatio = 0.0f;

  // The size itself is not used: any announcement re-applies the proportions.
  void OnScreenWorldSizeChange(float width, float height);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsXControlsYZ() const { return aspectMode == AspectMode::XControlsYZ; }
  bool IsYControlsXZ() const { return aspectMode == AspectMode::YControlsXZ; }
  bool IsZControlsXY() const { return aspectMode == AspectMode::ZControlsXY; }
  engine::Routine FitAfterAFrame();
  void Apply();

  WorldSizeSubscription _worldSize;
};

}  // namespace Quillmere::QMScreenManager::Components
