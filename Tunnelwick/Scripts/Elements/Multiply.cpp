/*
 * Labels the gate and, on a player ant's contact, finds the colony through the ant and multiplies
 * it.
 */
#include "Tunnelwick/Scripts/Elements/Multiply.h"

#include <string>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "engine/core/Log.h"

namespace Tunnelwick::Elements {

void Multiply::Start() { multiplierText->SetText("x" + std::to_string(multiplier)); }

void Multiply::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  engine::Log::Info(other->gameObject()->name());
  if (isUsed) return;
  const auto* ant = other->gameObject()->GetComponent<ColonySystem::Ant>();
  auto* colony = ant ? dynamic_cast<ColonySystem::PlayerColony*>(ant->Colony()) : nullptr;
  // Contacts by anything else leave the gate unused, so it still works for a later player ant.
  if (!colony) return;
  colony->Multiply(multiplier);
  isUsed = true;
}

}  // namespace Tunnelwick::Elements
