#pragma once
// A rock: each player-ant contact takes 1 power; the contact that takes the last mines it, which
// saves the ceiling of (gold + GoldMultiplier), held at the int range, at once and sends a gold
// sprite to the HUD at its template's hudScale. An obstacle pays nothing: each contact costs the
// colony the power left, and the last breaks it.
// Once its power is out it ignores every contact, also those reported in the same physics step.
#include "engine/physics/Collider2D.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"

namespace Tunnelwick::Elements {

class Rock : public engine::Behaviour {
 public:
  int power = 1;
  int gold = 1;
  // A SpriteTarget template.
  engine::Prefab goldReward;
  // Its parent object is the label's frame, shown only while power > 1.
  engine::Ref<engine::TextMesh> powerText;
  // Optional.
  engine::Prefab mineEffect;
  bool isObstacle = false;

  void SetPowerText();
  void TakeDamage();
  void Mine();

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace Tunnelwick::Elements
