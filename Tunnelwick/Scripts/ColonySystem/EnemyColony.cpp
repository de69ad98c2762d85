/*
 * Drives a hostile colony toward the player colony. Update sets the ants' mood, gathers steering
 * into _acceleration through SeekTarget, and lets Move turn it into velocity and position.
 * LateUpdate looks for the player colony and sets offset and heading before the shared swarm step
 * runs.
 */
#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Quillmere/QMHelpers/Methods/AsyncHelper.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"

namespace Tunnelwick::ColonySystem {
namespace {

using engine::Vector2;
using engine::Vector3;

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x < 1.0f ? x : 1.0f); }

int FloorToInt(float x) {
  double f = std::floor(static_cast<double>(x));
  // Clamped as a double, which holds INT_MAX exactly; a float would round it up out of the int
  // range.
  return static_cast<int>(std::clamp<double>(f, INT_MIN, INT_MAX));
}

}  // namespace

PlayerColony* EnemyColony::Target() {
  Managers::GameManager* game = Managers::GameManager::Instance();
  return game ? game->PlayerColony() : nullptr;
}

void EnemyColony::Update() {
  PlayerColony* target = Target();
  if (!target) return;
  if (_isNoticed) {
    float d = Vector2::Distance(Center(), target->Position());
    // Between the two radii the mood stays as it was: with radii 1 and 5, ants roused at 0.9 calm
    // down only beyond 5.
    if (d < AttackRadius()) MakeAntsAggressive();
    else if (d > noticeRadius) MakeAntsPassive();
    SeekTarget();
  }
  Move();
}

void EnemyColony::LateUpdate() {
  // Runs first so that a colony noticed now is already a target in this frame's swarm step.
  CheckTarget();
  Colony::LateUpdate();
}

void EnemyColony::CheckTarget() {
  PlayerColony* target = Target();
  if (!target) return;
  if (!_isNoticed) {
    _isNoticed = Vector2::Distance(Center(), target->Position()) < noticeRadius;
    if (_isNoticed) {
      target->AddTarget(this);
      AddTarget(target);
    }
  }
  Vector2 dir = (target->Center() - Position()).normalized();
  Vector2 off = _isNoticed ? Vector2{} : dir;
  SetOffset(off);
  SetHeading(dir + off);
}

void EnemyColony::SeekTarget() {
  PlayerColony* target = Target();
  if (!target) return;
  Vector2 v = target->Center() - Position();
  float dist = v.magnitude();
  float speed = Speed();
  // A radius of 0 slows only at the centre itself, where 0 / 0 would give no number.
  if (dist <= noticeRadius) speed = noticeRadius > 0.0f ? Speed() * Clamp01(dist / noticeRadius) : 0.0f;
  // Steers by the gap between wanted and current velocity. With Speed 2 and radius 5, a distance
  // of 2.5 asks for speed 1.
  _acceleration += Vector2::ClampMagnitude(v.normalized() * speed - _velocity, seekForce);
}

void EnemyColony::Move() {
  float dt = engine::Time::deltaTime();
  _velocity += _acceleration * dt;
  _velocity = Vector2::ClampMagnitude(_velocity, Speed());
  engine::Transform* t = transform();
  Vector3 p = t->position();
  t->SetPosition({p.x + _velocity.x * dt, p.y + _velocity.y * dt, p.z});
  // Cleared so that a force acts for one step only.
  _acceleration = {};
}

engine::FireAndForget EnemyColony::MultiplyPower(float difficulty) {
  engine::Ref<EnemyColony> self(this);
  // A colony gone meanwhile ends the wait, so that it does not poll for ever. The wait is made
  // before the co_await: GCC 12 destroys temporaries of a co_await expression twice.
  engine::Task<> hasStrength =
      Quillmere::QMHelpers::Methods::AsyncHelper::WaitUntil([self] { return !self || self->Power() > 0.0f; });
  co_await hasStrength;
  if (!self) co_return;
  // Strength 10 at difficulty 1.5 adds 15 - 10 = 5. A difficulty below 1 gives no positive count,
  // so AddAnt leaves the strength alone.
  long long count = static_cast<long long>(FloorToInt(Power() * difficulty)) - FloorToInt(Power());
  AddAnt(static_cast<int>(std::clamp<long long>(count, INT_MIN, INT_MAX)));
}

}  // namespace Tunnelwick::ColonySystem
