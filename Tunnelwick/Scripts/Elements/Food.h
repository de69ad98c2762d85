#pragma once
// A pickup: the first player ant that enters its trigger area eats it. The meal, the ceiling of
// (value + MealMultiplier) held at the int range, is credited when its sprite arrives at the HUD's
// food icon, to the player colony of that moment (none when it is gone). The sprite flies at its
// template's hudScale.
#include "engine/physics/Collider2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Prefab.h"

namespace Tunnelwick::Elements {

class Food : public engine::Behaviour {
 public:
  int value = 1;
  // A SpriteTarget template.
  engine::Prefab foodReward;
  // Optional.
  engine::Prefab collectEffect;

  void Eat();
  bool IsEaten() const { return _isEaten; }

 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  bool _isEaten = false;
};

}  // namespace Tunnelwick::Elements
