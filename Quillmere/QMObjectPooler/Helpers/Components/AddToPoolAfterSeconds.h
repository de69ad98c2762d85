#pragma once
// Gives a pooled object back `duration` seconds of game time after this component was enabled,
// which for a pooled copy is each time Get activates it. The wait belongs to this component, so a
// deactivation (a return by other code, say) ends it, and the next activation waits in full.
#include <cstdint>

#include "Quillmere/QMObjectPooler/PoolingBehaviour.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/timing/Routine.h"

namespace Quillmere::QMObjectPooler::Helpers::Components {

class AddToPoolAfterSeconds : public engine::Behaviour {
 public:
  // The pooled component to give back; none: nothing is given back.
  engine::Ref<PoolingBehaviour<>> poolingBehaviour;
  // Seconds of game time from enabling to the return; stands still while the game is paused.
  float duration = 0.0f;

 protected:
  void OnEnable() override;

 private:
  engine::Routine ReturnAfterDuration(std::uint64_t takeCount);
};

}  // namespace Quillmere::QMObjectPooler::Helpers::Components
