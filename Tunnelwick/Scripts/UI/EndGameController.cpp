#include "Tunnelwick/Scripts/UI/EndGameController.h"

#include <string>

#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/UI/Reward.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/timing/Time.h"

namespace Tunnelwick::UI {

void EndGameController::Start() {
  engine::Ref<EndGameController> self(this);
  continueButton->onClick.AddListener([self] {
    if (self) self->OnContinueButtonClicked();
  });
}

void EndGameController::ShowEndGame(bool isVictory, int goldAmount) {
  confettiParticle->gameObject()->SetActive(isVictory);
  victoryRibbon->SetSprite(isVictory ? victoryRibbonSprite : defeatRibbonSprite);
  victoryText->SetText(isVictory ? "Victory!" : "Defeat!");
  Managers::ConfigManager::Instance()->PlayPopupSound();
  CreateReward(goldAmount);
  gameObject()->SetActive(true);
  // Only now: an effect under a hidden screen does not start.
  if (isVictory) confettiParticle->Play();
  // From its beginning: the default state at time 0.
  if (const auto& controller = endGameAnimation->runtimeAnimatorController();
      controller && !controller->states().empty())
    endGameAnimation->Play(controller->state(controller->defaultState()).name, 0.0f);
  engine::Time::SetTimeScale(0.0f);
}

void EndGameController::CreateReward(int goldAmount) {
  auto* reward = engine::Instantiate(rewardTemplate, rewardsParent.Get())->GetComponent<Reward>();
  reward->rewardAmount->SetText("x" + std::to_string(goldAmount));
}

void EndGameController::OnContinueButtonClicked() {
  if (_continued) return;
  _continued = true;
  engine::Time::SetTimeScale(1.0f);
  // Asked for during the click's frame, so the engine reloads at the frame's end.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

}  // namespace Tunnelwick::UI
