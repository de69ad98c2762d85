#include "Tunnelwick/Scripts/ColonySystem/AntAnimatorHandler.h"

namespace Tunnelwick::ColonySystem {
namespace {

// Looked up by id: every ant sets the speed every frame.
const int kAttack = engine::Animator::StringToHash("Attack");
const int kSpeedPercentage = engine::Animator::StringToHash("SpeedPercentage");

}  // namespace

void AntAnimatorHandler::TriggerAttack() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(kAttack);
}

void AntAnimatorHandler::ResetTriggerAttack() {
  if (engine::Animator* a = animator.Get()) a->ResetTrigger(kAttack);
}

void AntAnimatorHandler::SetSpeedPercentage(float percentage) {
  if (engine::Animator* a = animator.Get()) a->SetFloat(kSpeedPercentage, percentage);
}

}  // namespace Tunnelwick::ColonySystem
