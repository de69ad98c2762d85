#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::ColonySystem {
bool PlayerColony::IsMoving() const {
  engine::Vector2 velocity = PhysicsBody() ? PhysicsBody()->velocity() : engine::Vector2{};
  engine::Vector2 turn = Heading() - engine::Vector2{0.0f, -1.0f};
  return velocity.x * velocity.x + velocity.y * velocity.y >= 1e-10f || turn.x * turn.x + turn.y * turn.y >= 1e-10f;
}
void PlayerColony::Move(bool, engine::Vector2) {}
void PlayerColony::MoveEnd(bool, engine::Vector2) {}
void PlayerColony::LimitMovementInScreen(engine::Vector2&) const {}
void PlayerColony::CollectFood(int foodValue) { collectedFood += foodValue; }
engine::FireAndForget PlayerColony::CheckCollectFood() { co_return; }
void PlayerColony::RemoveAnt(Ant* ant) { Colony::RemoveAnt(ant); }
engine::Routine PlayerColony::StartRoutine() { co_return; }
void PlayerColony::Start() { SetHeading({0.0f, -1.0f}); }
void PlayerColony::Update() {}
void PlayerColony::LateUpdate() { Colony::LateUpdate(); }
engine::Routine PlayerColony::InitializeAnts() { return Colony::InitializeAnts(); }
void PlayerColony::OnWipe() { Colony::OnWipe(); }
void PlayerColony::OnDestroy() {}
void PlayerColony::DetachJoystick() {}
void PlayerColony::ShowFood(int) const {}
}  // namespace Tunnelwick::ColonySystem
