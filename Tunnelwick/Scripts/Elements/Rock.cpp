/*
 * Wears a rock down by one power for each contact with a player ant, and finishes it when the
 * power reaches zero. An obstacle also damages the colony on each contact and leaves nothing
 * behind but its effect, while an ordinary rock pays gold through Mine. The trigger handler
 * applies the colony's damage first and then calls TakeDamage, which updates the label and picks
 * the ending.
 */
#include "Tunnelwick/Scripts/Elements/Rock.h"

#include <string>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Data/SaturatingMath.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/SpriteTarget.h"
#include "engine/core/Assert.h"
#include "engine/core/Color.h"
#include "engine/scene/Objects.h"

namespace Tunnelwick::Elements {

namespace {

Managers::ConfigManager& Config(const engine::GameObject* rock) {
  auto* config = Managers::ConfigManager::Instance();
  ENGINE_ASSERT(config, "rock " + rock->name() + " touched without a ConfigManager");
  return *config;
}

Managers::GameManager& Game(const engine::GameObject* rock) {
  auto* game = Managers::GameManager::Instance();
  ENGINE_ASSERT(game, "rock " + rock->name() + " touched without a GameManager");
  return *game;
}

}  // namespace

void Rock::Start() { SetPowerText(); }

void Rock::SetPowerText() {
  // The label's parent is what gets hidden, so the label must sit under a frame object in the
  // scene.
  engine::Transform* frame = powerText->transform()->parent();
  ENGINE_ASSERT(frame, "power label of rock " + gameObject()->name() + " has no frame");
  // A rock that needs a single hit shows no number; the frame disappears when power drops from 2
  // to 1.
  frame->gameObject()->SetActive(power > 1);
  if (isObstacle) {
    powerText->SetText("-" + std::to_string(power));
    powerText->SetColor(engine::Color::red());
  } else {
    powerText->SetText(std::to_string(power));
  }
}

void Rock::OnTriggerEnter2D(engine::Collider2D* other) {
  // Contacts of one physics step all arrive, also after the one that took the last power.
  if (power <= 0 || !other) return;
  auto* ant = other->gameObject()->GetComponent<ColonySystem::Ant>();
  if (!ant || !dynamic_cast<ColonySystem::PlayerColony*>(ant->Colony())) return;
  Config(gameObject()).CollectHaptic();
  if (isObstacle) {
    ColonySystem::PlayerColony* colony = Game(gameObject()).PlayerColony();
    ENGINE_ASSERT(colony, "obstacle " + gameObject()->name() + " touched without a player colony");
    // Uses the power before this contact lowers it, so the order with TakeDamage below matters. An
    // obstacle of power 3 deals 3, then 2, then 1 over three contacts.
    colony->TakeDamage(ant, static_cast<float>(power), nullptr);
  }
  TakeDamage();
}

// Takes one power whatever touched the rock. Once power is 0 the trigger handler ignores further
// contacts, so the ending runs once for them.
void Rock::TakeDamage() {
  power -= 1;
  SetPowerText();
  if (power > 0) return;
  if (!isObstacle) {
    Mine();
    return;
  }
  if (mineEffect) engine::Instantiate(mineEffect, transform()->position(), 0.0f);
  engine::Destroy(gameObject());
}

// Gold of 5 with a multiplier of 1.2 pays 7: the multiplier is added and the sum rounded up.
void Rock::Mine() {
  int pay = Data::SaturatingMath::Ceil(static_cast<float>(gold) + Game(gameObject()).GoldMultiplier());
  // Saved before any sprite flies.
  Data::PlayerDataHandler::GainGold(pay);

  engine::Vector3 at = transform()->position();
  auto* reward = engine::Instantiate<SpriteTarget>(goldReward, at, 0.0f);
  ENGINE_ASSERT(reward, "gold reward of " + gameObject()->name() + " has no SpriteTarget");
  auto* ui = Managers::UIManager::Instance();
  ENGINE_ASSERT(ui, "rock " + gameObject()->name() + " mined without a UIManager");
  reward->spriteTarget = ui->topGoldIcon;
  // No arrival callback is passed, since the gold is already credited and the sprite is only for
  // show.
  reward->GoToTarget(engine::Vector3::one() * reward->hudScale);

  Config(gameObject()).PlayMineSound();
  if (mineEffect) engine::Instantiate(mineEffect, at, 0.0f);
  engine::Destroy(gameObject());
}

}  // namespace Tunnelwick::Elements
