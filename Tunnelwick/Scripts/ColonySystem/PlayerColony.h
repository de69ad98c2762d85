#pragma once
// The colony the player steers. The joystick moves its rigid body (sideways 1.5 times as fast as
// up and down); the ants follow the body by their own steering. It keeps inside the screen's sides
// and away from the top edge, turns its ants aggressive while a hostile colony's centre is within
// AttackRadius, extends the trail, converts collected meals into ants (one per 0.2 s of game time,
// paid before the wait), plays a sound and a haptic pulse for every ant it loses, and ends the run
// as a loss when it is wiped.
#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/timing/Routine.h"
#include "engine/timing/Task.h"

namespace Tunnelwick::ColonySystem {

class PlayerColony : public Colony {
 public:
  // Facing down the level from the start, so that a template, which never starts, reads as not
  // moving to the food bar and the auto-feed that look at it before a run.
  PlayerColony() { SetHeading({0.0f, -1.0f}); }

  // Set in the template; no code reads it.
  float gravityWhileMoving = 1.0f;
  // Share of the visible world width kept free at the two sides together.
  float screenEdgeOffset = 0.1f;
  // Meals collected and not yet turned into ants; the game's sums hold it at the int range.
  int collectedFood = 0;
  // Neither read nor written by any code.
  int foodUpgradeLevel = 0;

  // The body's velocity is not zero, or Heading is not (0, -1) (each within 1e-10 squared).
  bool IsMoving() const;

  // The joystick's move and release handlers.
  void Move(bool deadZone, engine::Vector2 direction);
  void MoveEnd(bool deadZone, engine::Vector2 direction);
  // Cuts outward pushes at the screen's sides and turns upward pushes near the top edge downward.
  void LimitMovementInScreen(engine::Vector2& direction) const;

  void CollectFood(int foodValue);
  // Refreshes the food bar and text and hatches an ant for every batch of meals the production
  // table asks for, each paid at once and hatched 0.2 s of game time later; returns at once. A
  // need of 0 or less hatches nothing and shows an empty bar.
  engine::FireAndForget CheckCollectFood();

  // Meals per new ant at the visible count; 0 without a ConfigManager.
  int Need() const;
  // The food bar's share: collected meals over the need, 0 for a need of 0 or less, which
  // hatches nothing.
  float FoodProgress() const { return FoodProgress(Need()); }

  void RemoveAnt(Ant* ant) override;

 protected:
  // A routine: steering attached, then a frame later the camera follows and the food bar shows.
  engine::Routine StartRoutine();
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  engine::Routine InitializeAnts() override;
  void OnWipe() override;
  void OnDestroy() override;

 private:
  void DetachJoystick();
  float FoodProgress(int need) const {
    return need > 0 ? static_cast<float>(collectedFood) / static_cast<float>(need) : 0.0f;
  }
  // The food bar and text for `need` meals per ant; nothing without the HUD's auto-feed.
  void ShowFood(int need) const;

  // The stick the start step attached to, and its handlers; removed on wipe and destroy.
  engine::Ref<Quillmere::QMJoystick::Joystick> _joystick;
  engine::CallbackToken _moveToken{};
  engine::CallbackToken _hideToken{};
};

}  // namespace Tunnelwick::ColonySystem
