#pragma once
// The screen that closes every run: "Victory!" or "Defeat!" with its ribbon, confetti on a
// victory, one reward line with the run's gold, the game paused behind it, and a continue button
// that reloads the game scene, the only way from one run to the next.
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tunnelwick::UI {

class EndGameController : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::Image> victoryRibbon;
  std::shared_ptr<const engine::Sprite> victoryRibbonSprite;
  std::shared_ptr<const engine::Sprite> defeatRibbonSprite;
  engine::Ref<engine::Transform> rewardsParent;
  // A Reward on its root.
  engine::Prefab rewardTemplate;
  engine::Ref<engine::Button> continueButton;
  // The screen's show animation, played on unscaled time from its default state.
  engine::Ref<engine::Animator> endGameAnimation;
  engine::Ref<engine::Text> victoryText;
  engine::Ref<engine::ParticleSystem> confettiParticle;

  void ShowEndGame(bool isVictory, int goldAmount);

 protected:
  void Start() override;

 private:
  void CreateReward(int goldAmount);
  // Time scale 1, then the scene reloads at the end of the frame.
  void OnContinueButtonClicked();

  bool _continued = false;  // a second click in the same frame would ask for a second reload
};

}  // namespace Tunnelwick::UI
