#pragma once
// The run's auto-feed: while the player colony moves a countdown runs, and each time it expires
// the colony gets one free meal; MealProductionRate + 3 meals per minute of movement, game time
// only. Also carries the HUD's food bar and food text, which the player colony writes.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/timing/Routine.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"

namespace Tunnelwick::UI {

class AntSpawner : public engine::Behaviour {
 public:
  // Full at the start of a countdown, empty at its end.
  engine::Ref<engine::ProgressBar> antCountProgressBar;
  // Progress toward the next ant, and meals collected over meals needed ("3/10").
  engine::Ref<engine::ProgressBar> antFoodProgressBar;
  engine::Ref<engine::Text> antFoodText;

  // Started on this component by the start button, stopped by the end screen.
  engine::Routine AutoFeedRoutine();

 private:
  static constexpr float mealPerMin = 3.0f;
};

}  // namespace Tunnelwick::UI
