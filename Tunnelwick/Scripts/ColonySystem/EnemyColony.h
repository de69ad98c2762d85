#pragma once
// A hostile colony, also a stage's boss. It waits where it was placed, its ants gathered on the
// side that faces the player, until the player colony comes within noticeRadius; from then on, for
// good, the two colonies are each other's targets and its own object chases the player colony's
// centre with an arrive steering, without a rigid body.
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"
#include "engine/core/Vector2.h"
#include "engine/timing/Task.h"

namespace Tunnelwick::ColonySystem {

class PlayerColony;

class EnemyColony : public Colony {
 public:
  // Largest steering change per step of the colony's own object.
  float seekForce = 1.0f;
  // Notice distance; also the chase's slowing radius and the distance beyond which the ants turn
  // passive.
  float noticeRadius = 5.0f;

  // The run's player colony, read afresh at every use; null once it is gone.
  static PlayerColony* Target();

  void CheckTarget();
  void SeekTarget();
  void Move();
  // Scales the strength by `difficulty` once the start routine has given the colony strength;
  // returns at once, and ends without effect if the colony is gone by then.
  engine::FireAndForget MultiplyPower(float difficulty);
  void AddForce(engine::Vector2 force) { _acceleration += force; }

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  bool _isNoticed = false;  // never reset
  engine::Vector2 _velocity{};
  engine::Vector2 _acceleration{};
};

}  // namespace Tunnelwick::ColonySystem
