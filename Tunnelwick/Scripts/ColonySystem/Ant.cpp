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

// A share of a radius, for the steering's slowing and pushing; a zero radius would divide 0 by 0.
float Share(float dist, float radius) { return radius > 0.0f ? Clamp01(dist / radius) : 0.0f; }

thread_local std::vector<SwarmIndex::Candidate> t_candidates;

}  // namespace

Colony* Ant::Colony() const { return _colony.Get(); }

void Ant::SetColony(Tunnelwick::ColonySystem::Colony* colony) { _colony = colony; }

float Ant::Damage() const {
  if (!isBoss) return 1.0f;
  ColonySystem::Colony* colony = Colony();
  if (!colony || colony->Ants().Count() == 0) return 0.0f;
  return colony->Power() / static_cast<float>(colony->Ants().Count());
}

Vector2 Ant::Position() const { return transform()->position(); }

void Ant::Start() {
  if (spawnEffect) engine::Instantiate(spawnEffect, transform());
}

void Ant::Process() {
  if (!Colony()) return;
  _target = FindClosestTarget();
  Ant* target = _target.Get();
  if (!target) {
    SeekColony();
    AvoidOthers();
  } else if (Vector2::Distance(target->Position(), Position()) > attackRadius) {
    if (_isAggressive)
      SeekTarget();
    else
      SeekColony();
    AvoidOtherTargets();
    AvoidOthers();
  } else if (_inAttackCooldown) {
    AvoidOtherTargets();
    AvoidOthers();
  } else {
    AttackTarget(target);
    SeekColony();
    AvoidOtherTargets();
    AvoidOthers();
  }
  Move();
  LookDirection();
}

Ant* Ant::FindClosestTarget() const {
  ColonySystem::Colony* colony = Colony();
  if (!colony) return nullptr;
  Vector2 self = Position();
  Ant* result = nullptr;
  float best = FLT_MAX;
  for (const auto& ref : colony->Targets()) {
    ColonySystem::Colony* hostile = ref.Get();
    if (!hostile) continue;
    if (SwarmIndex* index = hostile->Index()) {
      float d = 0.0f;
      std::uint32_t order = 0;
      // Strictly nearer than what earlier colonies gave, as the walk below decides.
      if (Ant* a = index->Nearest(self, d, order); a && d < best) best = d, result = a;
      continue;
    }
    for (const auto& antRef : hostile->Ants().items()) {
      Ant* a = antRef.Get();
      if (!a || a->IsDeath()) continue;
      float d = Vector2::Distance(a->Position(), self);
      if (d < best) best = d, result = a;
    }
  }
  return result;
}

Vector2 Ant::Arrive(Vector2 goal) const {
  Vector2 v = goal - Position();
  float dist = v.magnitude();
  float speed = maxSpeed;
  if (dist <= seekRadius) speed = maxSpeed * Share(dist, seekRadius);
  return v.normalized() * speed;
}

void Ant::SeekTarget() {
  Ant* target = _target.Get();
  if (!target) return;
  Vector2 desired = Arrive(target->Position());
  _acceleration += Vector2::ClampMagnitude(desired - _velocity, seekForce);
}

void Ant::SeekColony() {
  ColonySystem::Colony* colony = Colony();
  if (!colony) return;
  Vector2 desired = Arrive(colony->Position() + colony->Offset());
  if (colony->Ants().Count() > 1)
    _acceleration += Vector2::ClampMagnitude(desired - _velocity, seekForce);
  else
    _velocity = desired;
}

void Ant::AvoidNeighbour(Vector2 self, Vector2 neighbour) {
  Vector2 v = neighbour - self;
  float dist = v.magnitude();
  if (dist > avoidRadius) return;
  float t = Share(dist, avoidRadius);
  // normalise(v) divides by the length just taken; a random v needs its own.
  Vector2 direction;
  if (dist == 0.0f)
    direction = engine::Random::insideUnitCircle().normalized();
  else if (dist > 1e-5f)
    direction = {v.x / dist, v.y / dist};
  Vector2 desired = direction * (t * maxSpeed - maxSpeed);
  _acceleration += Vector2::ClampMagnitude(desired - _velocity, avoidForce);
}

void Ant::AvoidAntsOf(const ColonySystem::Colony& colony, const Ant* skip, Vector2 self) {
  if (SwarmIndex* index = colony.Index()) {
    index->Candidates(self, avoidRadius, skip, t_candidates);
    for (const auto& c : t_candidates) AvoidNeighbour(self, c.position);
    return;
  }
  for (const auto& ref : colony.Ants().items()) {
    Ant* other = ref.Get();
    if (other && other != skip) AvoidNeighbour(self, other->Position());
  }
}

void Ant::AvoidOthers() {
  if (ColonySystem::Colony* colony = Colony()) AvoidAntsOf(*colony, this, Position());
}

void Ant::AvoidOtherTargets() {
  ColonySystem::Colony* colony = Colony();
  if (!colony) return;
  Ant* target = _target.Get();
  Vector2 self = Position();
  for (const auto& ref : colony->Targets())
    if (ColonySystem::Colony* hostile = ref.Get()) AvoidAntsOf(*hostile, target, self);
}

void Ant::Move() {
  float dt = engine::Time::deltaTime();
  _velocity += _acceleration * dt;
  _velocity = Vector2::ClampMagnitude(_velocity, maxSpeed);
  engine::Transform* t = transform();
  Vector3 p = t->position();
  t->SetPosition({p.x + _velocity.x * dt, p.y + _velocity.y * dt, p.z});
  if (ColonySystem::Colony* colony = Colony())
    if (SwarmIndex* index = colony->Index()) index->Moved(this, t->position());
  _acceleration = {};

  float s = _velocity.magnitude();
  if (engine::ParticleSystem* walk = walkEffect.Get()) {
    if (s > kWalkEffectSpeed && !walk->isPlaying())
      walk->Play();
    else if (s <= kWalkEffectSpeed && walk->isPlaying())
      walk->Stop();
  }
  if (AntAnimatorHandler* handler = animatorHandler.Get()) handler->SetSpeedPercentage(maxSpeed > 0.0f ? s / maxSpeed : 0.0f);
}

void Ant::LookDirection() {
  ColonySystem::Colony* colony = Colony();
  Ant* target = _target.Get();
  Vector3 self = transform()->position();
  Vector3 v;
  if (_isAggressive && target) {
    v = target->transform()->position() - self;
  } else if (colony) {
    Vector3 c = colony->transform()->position();
    Vector2 heading = colony->Heading();
    v = c - self + Vector3(heading.x, heading.y, 0.0f);
  }
  float length = v.magnitude();
  float x = 0.0f, y = 0.0f;
  if (length > 1e-5f) x = v.x / length, y = v.y / length;
  float angle = std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>;
  transform()->SetRotation(angle - 90.0f);
}

void Ant::AttackTarget(Ant* target) {
  if (!target || _inAttackCooldown || target->IsDeath()) return;
  if (AntAnimatorHandler* handler = animatorHandler.Get()) handler->TriggerAttack();
  _inAttackCooldown = true;
  engine::Ref<Ant> struck(target);
  target->TakeDamage(Damage(), this);
  if (attackEffect && struck) engine::Instantiate(attackEffect, struck->transform()->position());
  StartCoroutine(Quillmere::QMHelpers::Methods::CoroutineHelper::DoAfterSeconds(kAttackCooldown, [this] {
    if (AntAnimatorHandler* handler = animatorHandler.Get()) handler->ResetTriggerAttack();
    _inAttackCooldown = false;
  }));
}

void Ant::TakeDamage(float damage, Ant* attacker) {
  if (attacker) AttackTarget(attacker);
  if (ColonySystem::Colony* colony = Colony()) colony->TakeDamage(this, damage, attacker);
}

engine::FireAndForget Ant::Kill() {
  if (_isDeath) co_return;
  _isDeath = true;
  if (ColonySystem::Colony* colony = Colony()) colony->OnAntKilled(this);
  engine::Ref<Ant> self(this);
  co_await engine::NextFrame();
  if (!self) co_return;
  Ant* ant = self.Get();
  if (ant->deathEffect) engine::Instantiate(ant->deathEffect, ant->transform()->position());
  engine::Destroy(ant->gameObject());
}

std::vector<std::string> Ant::ValidateTuning() const {
  std::vector<std::string> problems;
  auto check = [&](const char* field, float value, bool zeroAllowed) {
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
