#pragma once
// Destroys its own object `duration` seconds of game time after its start step (0 or less: at the
// end of that frame), so effect objects end on their own timers.
#include "engine/scene/Behaviour.h"

namespace Quillmere::QMHelpers::Component {

class DestroyAfterSeconds : public engine::Behaviour {
 public:
  float duration = 0.0f;  // seconds

 protected:
  void Start() override;
};

}  // namespace Quillmere::QMHelpers::Component
