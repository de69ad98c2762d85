#include "Tunnelwick/Scripts/LarkspireWaitAgent.h"

#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/services/Services.h"

namespace Tunnelwick {

void LarkspireWaitAgent::Start() {
  auto& publisher = engine::Services::Get<engine::PublisherSdk>();
  if (publisher.IsInitialized()) {
    OnLarkspireHalcyonReady();
    return;
  }
  // The SDK keeps its listeners for good, past a scene reload that destroys this agent.
  engine::Ref<LarkspireWaitAgent> self(this);
  publisher.AddReadyListener([self] {
    if (self) self->OnLarkspireHalcyonReady();
  });
  publisher.Initialize();
  engine::Services::Get<engine::AnalyticsSdk>().Initialize();
}

void LarkspireWaitAgent::OnLarkspireHalcyonReady() {
  if (waitingScreen) waitingScreen->SetActive(false);
}

}  // namespace Tunnelwick
