/*
 * Runs an ant's step: Process picks a target, the seek and avoid methods add their steering to
 * _acceleration, and MoveIn turns that sum into velocity and position before the ant is turned
 * from its new place. Neighbours come from a colony's SwarmIndex when one is available for the
 * running step, and from a walk over its ants otherwise. The public steering methods gather their
 * own context and share the same inner methods. Combat passes back and forth between AttackTarget
 * and TakeDamage, with the cooldown flag ending the exchange.
 */
#include "Tunnelwick/Scripts/ColonySystem/Ant.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "Quillmere/QMHelpers/Methods/CoroutineHelper.h"
#include "Tunnelwick/Scripts/ColonySystem/AntAnimatorHandler.h"
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"
#include "Tunnelwick/Scripts/ColonySystem/SwarmIndex.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Time.h"

namespace Tunnelwick::ColonySystem {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kWalkEffectSpeed = 0.1f;

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x < 1.0f ? x : 1.0f); }

// A share of a radius, for the steering's slowing; a zero radius would divide 0 by 0.
float Share(float dist, float radius) { return radius > 0.0f ? Clamp01(dist / radius) : 0.0f; }

}  // namespace

Colony* Ant::Colony() const { return _colony.Get(); }

void Ant::SetColony(Tunnelwick::ColonySystem::Colony* colony) { _colony = colony; }

float Ant::Damage() const {
  if (!isBoss) return 1.0f;
  ColonySystem::Colony* colony = Colony();
  if (!colony || colony->Ants().Count() == 0) return 0.0f;
  // A colony with power 30 and 12 visible ants gives 2.5 per hit; the count was checked above, so
  // this never divides by zero.
  return colony->Power() / static_cast<float>(colony->Ants().Count());
}

Vector2 Ant::Position() const { return transform()->position(); }

void Ant::Start() {
  if (spawnEffect) engine::Instantiate(spawnEffect, transform());
}

Ant::Context Ant::ContextNow() const {
  ColonySystem::Colony* colony = Colony();
  return {colony, colony ? colony->IndexedStep() : nullptr, Position()};
}

Vector3 Ant::PositionOf(const Found& found) {
  return found.index ? found.index->Position(found.entry) : found.ant->transform()->position();
}

void Ant::Process() {
  ColonySystem::Colony* colony = Colony();
  if (!colony) return;
  // Nothing in the step moves this ant before Move, so its position is read once.
  const Context c{colony, colony->IndexedStep(), Position()};
  Found found = FindClosest(c);
  // A handle is copied only when the choice changes.
  if (found.ant != _target.Get()) _target = found.ant;
  Ant* target = found.ant;
  // Four cases follow: no target, target out of reach, in reach while cooling down, and in reach
  // and ready to strike. A distance equal to attackRadius counts as in reach.
  if (!target) {
    SeekColonyIn(c);
    AvoidOthersIn(c);
  } else if (Vector2 at = PositionOf(found); Vector2::Distance(at, c.self) > attackRadius) {
    if (_isAggressive) SeekTargetAt(at, c.self);
    else SeekColonyIn(c);
    AvoidOtherTargetsIn(c, target);
    AvoidOthersIn(c);
  } else if (_inAttackCooldown) {
    // No goal is sought during the cooldown, so just the avoidance steers and the ant otherwise
    // keeps its velocity.
    AvoidOtherTargetsIn(c, target);
    AvoidOthersIn(c);
  } else {
    AttackTarget(target);
    SeekColonyIn(c);
    AvoidOtherTargetsIn(c, target);
    AvoidOthersIn(c);
  }
  Vector3 now = MoveIn(colony, c.step);
  LookDirectionFrom(now, colony, found);
}

Ant* Ant::FindClosestTarget() const {
  Context c = ContextNow();
  return c.colony ? FindClosest(c).ant : nullptr;
}

Ant::Found Ant::FindClosest(const Context& c) const {
  Found result;
  // Carried across the colonies, so indexed and walked ones compete on the same distance. On a tie
  // the earlier find stays, and with no living hostile the result keeps a null ant.
  float best = FLT_MAX;
  for (const auto& ref : c.colony->Targets()) {
    ColonySystem::Colony* hostile = ref.Get();
    if (!hostile) continue;
    if (SwarmIndex* index = hostile->IndexFor(c.step)) {
      float d = 0.0f;
      std::uint32_t entry = 0;
      const Ant* last = _target.Get();
      // Strictly nearer than what earlier colonies gave, as the walk below decides.
      if (Ant* a = index->Nearest(c.self, d, entry, last ? index->EntryOf(last) : SwarmIndex::kNone); a && d < best)
        best = d, result = {a, index, entry};
      continue;
    }
    for (const auto& antRef : hostile->Ants().items()) {
      Ant* a = antRef.Get();
      if (!a || a->IsDeath()) continue;
      float d = Vector2::Distance(a->Position(), c.self);
      if (d < best) best = d, result = {a, nullptr, 0};
    }
  }
  return result;
}

Vector2 Ant::Arrive(Vector2 goal, Vector2 self) const {
  Vector2 v = goal - self;
  float dist = v.magnitude();
  float speed = maxSpeed;
  // With maxSpeed 4 and seekRadius 0.5, a distance of 0.25 gives speed 2, and the speed falls to 0
  // at the goal, which keeps the ant from overshooting at full speed.
  if (dist <= seekRadius) speed = maxSpeed * Share(dist, seekRadius);
  return v.normalized() * speed;
}

void Ant::SeekTarget() {
  if (Ant* target = _target.Get()) SeekTargetAt(target->Position(), Position());
}

void Ant::SeekTargetAt(Vector2 target, Vector2 self) {
  Vector2 desired = Arrive(target, self);
  // Steers by the gap between wanted and current velocity: wanted (4, 0), current (1, 0) and
  // seekForce 2 add (2, 0), not (3, 0).
  _acceleration += Vector2::ClampMagnitude(desired - _velocity, seekForce);
}

void Ant::SeekColony() {
  if (Context c = ContextNow(); c.colony) SeekColonyIn(c);
}

void Ant::SeekColonyIn(const Context& c) {
  Vector2 desired = Arrive(c.colony->Position() + c.colony->Offset(), c.self);
  // A lone ant takes the wanted velocity at once, without the seekForce limit; the avoidance that
  // follows in Process then works with this new velocity.
  if (c.colony->Ants().Count() > 1) _acceleration += Vector2::ClampMagnitude(desired - _velocity, seekForce);
  else _velocity = desired;
}

void Ant::AvoidOthers() {
  if (Context c = ContextNow(); c.colony) AvoidOthersIn(c);
}

void Ant::AvoidOthersIn(const Context& c) {
  const SwarmIndex::Separation s{avoidRadius, maxSpeed, avoidForce, _velocity};
  if (SwarmIndex* index = c.colony->IndexFor(c.step)) {
    // The ant's own entry is handed over so that it is not pushed by itself, as `other != this`
    // ensures in the walk below.
    index->AddSeparation(c.self, s, index->EntryOf(this), _acceleration);
    return;
  }
  for (const auto& ref : c.colony->Ants().items()) {
    Ant* other = ref.Get();
    if (other && other != this) SwarmIndex::AddSeparationTerm(c.self, other->Position(), s, _acceleration);
  }
}

void Ant::AvoidOtherTargets() {
  if (Context c = ContextNow(); c.colony) AvoidOtherTargetsIn(c, _target.Get());
}

// The target is left out, since separation from it would work against the chase. The walk does not
// test IsDeath, so dying hostiles are still avoided until they are destroyed.
void Ant::AvoidOtherTargetsIn(const Context& c, const Ant* target) {
  const SwarmIndex::Separation s{avoidRadius, maxSpeed, avoidForce, _velocity};
  for (const auto& ref : c.colony->Targets()) {
    ColonySystem::Colony* hostile = ref.Get();
    if (!hostile) continue;
    if (SwarmIndex* index = hostile->IndexFor(c.step)) {
      index->AddSeparation(c.self, s, target ? index->EntryOf(target) : SwarmIndex::kNone, _acceleration);
      continue;
    }
    for (const auto& antRef : hostile->Ants().items()) {
      Ant* other = antRef.Get();
      if (other && other != target) SwarmIndex::AddSeparationTerm(c.self, other->Position(), s, _acceleration);
    }
  }
}

void Ant::Move() {
  ColonySystem::Colony* colony = Colony();
  MoveIn(colony, colony ? colony->IndexedStep() : nullptr);
}

Vector3 Ant::MoveIn(ColonySystem::Colony* colony, const ColonySystem::Colony* step) {
  float dt = engine::Time::deltaTime();
  // Velocity is updated before position: velocity (1, 0), acceleration (2, 0) and dt 0.5 give (2,
  // 0), which moves the ant 1 unit if maxSpeed allows. The clamp comes after the sum, so no force
  // can exceed maxSpeed.
  _velocity += _acceleration * dt;
  _velocity = Vector2::ClampMagnitude(_velocity, maxSpeed);
  engine::Transform* t = transform();
  Vector3 p = t->position();
  t->SetPosition({p.x + _velocity.x * dt, p.y + _velocity.y * dt, p.z});
  Vector3 now = t->position();
  // Passes the new position on to the step's index, which would otherwise still hold the place the
  // ant has left.
  if (colony)
    if (SwarmIndex* index = colony->StepIndex(step)) index->Moved(this, now);
  // Forces count for one move; left in place, they would be added again in the next step. This
  // includes what AddForce supplied.
  _acceleration = {};

  float s = _velocity.magnitude();
  if (engine::ParticleSystem* walk = walkEffect.Get()) {
    // Acts on a change of state alone, so an effect that is already playing is not started again
    // each step.
    if (s > kWalkEffectSpeed && !walk->isPlaying()) walk->Play();
    else if (s <= kWalkEffectSpeed && walk->isPlaying()) walk->Stop();
  }
  if (AntAnimatorHandler* handler = animatorHandler.Get())
    handler->SetSpeedPercentage(maxSpeed > 0.0f ? s / maxSpeed : 0.0f);
  return now;
}

void Ant::LookDirection() {
  // Left without an index, so PositionOf reads the target's own transform.
  Found target;
  if (Ant* a = _target.Get()) target.ant = a;
  LookDirectionFrom(transform()->position(), Colony(), target);
}

void Ant::LookDirectionFrom(Vector3 self, ColonySystem::Colony* colony, const Found& target) {
  Vector3 v;
  if (_isAggressive && target.ant) {
    v = PositionOf(target) - self;
  } else if (colony) {
    Vector3 c = colony->transform()->position();
    Vector2 heading = colony->Heading();
    // Aims at the colony's centre shifted by its heading: from (0, 0), a centre at (2, 0) with
    // heading (0, 2) gives (2, 2), an angle of 45 degrees.
    v = c - self + Vector3(heading.x, heading.y, 0.0f);
  }
  float length = v.magnitude();
  float x = 0.0f, y = 0.0f;
  if (length > 1e-5f) x = v.x / length, y = v.y / length;
  float angle = std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>;
  // The quarter turn makes rotation 0 point up: direction (0, 1) has the angle 90 and gives 0. A
  // direction too short to normalise has the angle 0 and gives -90.
  transform()->SetRotation(angle - 90.0f);
}

void Ant::AttackTarget(Ant* target) {
  if (!target || _inAttackCooldown || target->IsDeath()) return;
  if (AntAnimatorHandler* handler = animatorHandler.Get()) handler->TriggerAttack();
  // Must be set before TakeDamage: the struck ant hits back within that call, which leads into
  // this ant's AttackTarget again, and the flag ends the recursion there.
  _inAttackCooldown = true;
  // A handle, because the hit may cost the target its object; the effect is placed only while it
  // still exists.
  engine::Ref<Ant> struck(target);
  target->TakeDamage(Damage(), this);
  if (attackEffect && struck) engine::Instantiate(attackEffect, struck->transform()->position());
  StartCoroutine(Quillmere::QMHelpers::Methods::CoroutineHelper::DoAfterSeconds(kAttackCooldown, [this] {
    // Fetched anew, as the handler may have gone during the half second.
    if (AntAnimatorHandler* handler = animatorHandler.Get()) handler->ResetTriggerAttack();
    _inAttackCooldown = false;
  }));
}

void Ant::TakeDamage(float damage, Ant* attacker) {
  // The counterstrike comes before this ant's own loss is booked. When A hits B, B strikes A, A's
  // answer is refused by its cooldown, A's colony takes its damage, and then B's colony does.
  if (attacker) AttackTarget(attacker);
  if (ColonySystem::Colony* colony = Colony()) colony->TakeDamage(this, damage, attacker);
}

engine::FireAndForget Ant::Kill() {
  if (_isDeath) co_return;
  // Set before the colony is told, so a repeated Kill returns at once and searches made meanwhile
  // already skip this ant.
  _isDeath = true;
  if (ColonySystem::Colony* colony = Colony()) colony->OnAntKilled(this);
  engine::Ref<Ant> self(this);
  co_await engine::NextFrame();
  // The object may have been destroyed during the waited frame, so the members are touched only
  // after the handle has been checked.
  if (!self) co_return;
  Ant* ant = self.Get();
  if (ant->deathEffect) engine::Instantiate(ant->deathEffect, ant->transform()->position());
  engine::Destroy(ant->gameObject());
}

std::vector<std::string> Ant::ValidateTuning() const {
  std::vector<std::string> problems;
  auto check = [&](const char* field, float value, bool zeroAllowed) {
    // Catches NaN and infinity as well as negative values. A maxSpeed of 0 is reported, while an
    // avoidForce of 0 passes and merely switches that steering off.
    if (!std::isfinite(value) || value < 0.0f || (!zeroAllowed && value == 0.0f))
      problems.push_back(std::string(field) + " must be " + (zeroAllowed ? "0 or more" : "more than 0") + ", not " +
                         std::to_string(value));
  };
  check("maxSpeed", maxSpeed, false);
  check("seekForce", seekForce, true);
  check("seekRadius", seekRadius, false);
  check("avoidForce", avoidForce, true);
  check("avoidRadius", avoidRadius, false);
  check("attackRadius", attackRadius, true);
  return problems;
}

}  // namespace Tunnelwick::ColonySystem
