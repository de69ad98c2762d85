#include "Tunnelwick/Scripts/UI/AntSpawner.h"

#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/SaturatingMath.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "engine/core/Assert.h"
#include "engine/timing/Time.h"

namespace Tunnelwick::UI {

namespace {

// Taken afresh after every wait: the colony changes from the template to the spawned one.
ColonySystem::PlayerColony* CurrentColony() {
  ColonySystem::PlayerColony* colony = Managers::GameManager::Instance()->PlayerColony();
  ENGINE_ASSERT(colony != nullptr, "AntSpawner: the auto-feed runs without a player colony");
  return colony;
}

}  // namespace

engine::Routine AntSpawner::AutoFeedRoutine() {
  engine::Ref<AntSpawner> self(this);
  for (;;) {
    if (!self) co_return;
    antCountProgressBar->Set(1.0f);
    const float countdownDuration = 60.0f / (Managers::GameManager::Instance()->MealProductionRate() + mealPerMin);
    float countdown = countdownDuration;
    ColonySystem::PlayerColony* colony = CurrentColony();
    while (countdown > 0.0f) {
      // Tested now, counted with the next frame's time: only a frame that began moving counts.
      const bool moving = colony->IsMoving();
      co_yield nullptr;
      if (moving) {
        countdown -= engine::Time::deltaTime();
        antCountProgressBar->AnimateTo(countdown / countdownDuration);
      }
      colony = CurrentColony();
    }
    colony->collectedFood = Data::SaturatingMath::Add(colony->collectedFood, 1);
    colony->CheckCollectFood();
    co_yield nullptr;
  }
}

}  // namespace Tunnelwick::UI
