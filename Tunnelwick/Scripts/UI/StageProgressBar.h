#pragma once
// The game screen's vertical stage bar: a marker for the end of each wave, the boss marker at the
// bottom, passed waves marked complete, and a fill that follows the colony through the stage and
// never moves back within one load of the scene.
#include <vector>

#include "Tunnelwick/Scripts/UI/StageProgressCheckpoint.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"

namespace Tunnelwick::UI {

class StageProgressBar : public engine::Behaviour {
 public:
  // Set in the scene: the marker template (a StageProgressCheckpoint on its root), the fill (its
  // transform is the markers' parent) and the background.
  engine::Prefab checkpointRef;
  engine::Ref<engine::ProgressBar> progressBar;
  engine::Ref<engine::Image> background;

  // Builds the markers for `checkpointsCount` waves and sets the fill from the saved wave; a
  // count below 1 is refused with an error and changes nothing.
  void Initialize(int checkpointsCount);
  // `progress` through the current wave, 0 at its start line, 1 at its end; clamped. Nothing
  // before the markers are built.
  void UpdateProgress(float progress);
  // Marks the waves before the saved one complete; the boss marker is left alone.
  void CheckCheckpoints();

  const std::vector<engine::Ref<StageProgressCheckpoint>>& Checkpoints() const { return checkpoints; }
  float LastProgress() const { return _lastProgress; }

 private:
  std::vector<engine::Ref<StageProgressCheckpoint>> checkpoints;
  float _lastProgress = 0.0f;
};

}  // namespace Tunnelwick::UI
