#pragma once
// Runs what the scene wires to `onStart` in its start step: set-up that belongs to no component of
// its own, such as initialising the object pools once the scene is built.
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace Quillmere::QMHelpers::Component {

class StartEvents : public engine::Behaviour {
 public:
  engine::Action<> onStart;

 protected:
  void Start() override;
};

}  // namespace Quillmere::QMHelpers::Component
