#pragma once
// Keeps the waiting screen over the main screen until the publisher's SDK is ready. On the first
// scene load of the app it registers for the SDK's ready report, then initialises the publisher's
// SDK and the analytics SDK; on every later load (the SDK already initialised) it hides the
// waiting screen at once and does nothing else.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace Tunnelwick {

class LarkspireWaitAgent : public engine::Behaviour {
 public:
  // Shown while the scene loads; set in the scene.
  engine::Ref<engine::GameObject> waitingScreen;

  // Hides the waiting screen.
  void OnLarkspireHalcyonReady();

 protected:
  void Start() override;
};

}  // namespace Tunnelwick
