/*
 * Lets a player ant eat the food once and sends a reward sprite to the HUD, crediting the meal
 * only when the sprite arrives. The trigger handler filters contacts and calls Eat, which fixes
 * the meal's size, launches the sprite, plays the effects and destroys the food. The credit
 * therefore runs in a callback that outlives this object.
 */
#include "Tunnelwick/Scripts/Elements/Food.h"

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/SaturatingMath.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/SpriteTarget.h"
#include "engine/core/Assert.h"
#include "engine/scene/Objects.h"

namespace Tunnelwick::Elements {

namespace {

// An ant without a colony fails too, because dynamic_cast of a null pointer gives null.
bool IsPlayerAnt(const engine::Collider2D* other) {
  if (!other) return false;
  const auto* ant = other->gameObject()->GetComponent<ColonySystem::Ant>();
  return ant && dynamic_cast<ColonySystem::PlayerColony*>(ant->Colony()) != nullptr;
}

}  // namespace

void Food::OnTriggerEnter2D(engine::Collider2D* other) {
  // Contacts of one physics step all arrive, also after the first has eaten the food.
  if (_isEaten || !IsPlayerAnt(other)) return;
  Eat();
}

// Checks the flag itself because it is public and can be called without the trigger. A value of 1
// with a multiplier of 0.5 makes a meal of 2.
void Food::Eat() {
  if (_isEaten) return;
  _isEaten = true;
  auto* game = Managers::GameManager::Instance();
  ENGINE_ASSERT(game, "food " + gameObject()->name() + " eaten without a GameManager");
  // The upgrade adds to the value; it does not multiply it.
  int meal = Data::SaturatingMath::Ceil(static_cast<float>(value) + game->MealMultiplier());

  engine::Vector3 at = transform()->position();
  auto* reward = engine::Instantiate<SpriteTarget>(foodReward, at, 0.0f);
  ENGINE_ASSERT(reward, "food reward of " + gameObject()->name() + " has no SpriteTarget");
  auto* ui = Managers::UIManager::Instance();
  ENGINE_ASSERT(ui, "food " + gameObject()->name() + " eaten without a UIManager");
  reward->spriteTarget = ui->bottomFoodIcon;
  // Captures only the number, by value: the food is destroyed below, before the sprite lands, so
  // the callback must not touch its members.
  reward->GoToTarget(engine::Vector3::one() * reward->hudScale, [meal] {
    // The colony of the moment of arrival; one gone meanwhile (wiped, run over) gets nothing.
    auto* manager = Managers::GameManager::Instance();
    ColonySystem::PlayerColony* colony = manager ? manager->PlayerColony() : nullptr;
    if (!colony) return;
    // The total is updated first so that CheckCollectFood sees this meal included.
    colony->collectedFood = Data::SaturatingMath::Add(colony->collectedFood, meal);
    colony->CheckCollectFood();
  });

  if (collectEffect) engine::Instantiate(collectEffect, at, 0.0f);
  auto* config = Managers::ConfigManager::Instance();
  ENGINE_ASSERT(config, "food " + gameObject()->name() + " eaten without a ConfigManager");
  config->PlayEatSound();
  config->CollectHaptic();
  engine::Destroy(gameObject());
}

}  // namespace Tunnelwick::Elements
