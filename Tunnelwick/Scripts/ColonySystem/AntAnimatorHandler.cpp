#include "Tunnelwick/Scripts/ColonySystem/AntAnimatorHandler.h"

namespace Tunnelwick::ColonySystem {
namespace {

// By name: every ant sets the speed every frame, and the engine's id overloads spell the id out
// as text on every call.
constexpr const char* kAttack = "Attack";
constexpr const char* kSpeedPercentage = "SpeedPercentage";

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
