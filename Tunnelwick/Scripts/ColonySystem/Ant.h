#pragma once
// One visible member of a colony: a small steering agent stepped by its colony's swarm step.
// Each step it finds the nearest living hostile ant, chases it, strikes it or keeps to its
// colony, keeps apart from its own and from hostile ants, moves and turns. A hit lets the struck
// ant strike back at once and then costs the struck colony strength; an ant that its colony
// loses dies one frame later.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/timing/Task.h"

namespace Tunnelwick::ColonySystem {

class AntAnimatorHandler;
class AntSet;
class Colony;
class SwarmIndex;

class Ant : public engine::Behaviour {
 public:
  // Tuning, set in the ant template. Speeds in units per second, radii in units.
  float maxSpeed = 0.0f;
  float seekForce = 0.0f;   // largest steering change per step toward a goal
  float seekRadius = 0.5f;  // slowing radius of the arrive steering
  float avoidForce = 0.0f;  // largest steering change per neighbour
  float avoidRadius = 0.5f;
  float attackRadius = 0.5f;
  bool isBoss = false;  // deals its colony's strength per visible ant
  engine::Ref<AntAnimatorHandler> animatorHandler;
  engine::Prefab spawnEffect;                      // optional; cloned as a child at the start step
  engine::Prefab deathEffect;                      // optional; cloned where the ant dies
  engine::Ref<engine::ParticleSystem> walkEffect;  // optional; plays while faster than 0.1
  engine::Prefab attackEffect;                     // optional; cloned at the struck ant on every hit

  // The owning colony; null once it has been destroyed.
  Tunnelwick::ColonySystem::Colony* Colony() const;
  void SetColony(Tunnelwick::ColonySystem::Colony* colony);
  void Bind(Tunnelwick::ColonySystem::Colony* colony) { SetColony(colony); }

  // Killed and waiting to be destroyed: skipped by every search, refused as a target.
  bool IsDeath() const { return _isDeath; }
  // 1, or for a boss its colony's strength per visible ant (0 when none is visible).
  float Damage() const;

  void Process();
  Ant* FindClosestTarget() const;
  void SeekTarget();
  void SeekColony();
  void AvoidOthers();
  void AvoidOtherTargets();
  void Move();
  void LookDirection();
  void AttackTarget(Ant* target);
  void TakeDamage(float damage, Ant* attacker);
  engine::FireAndForget Kill();
  void AddForce(engine::Vector2 force) { _acceleration += force; }
  void MakeAggressive() { _isAggressive = true; }
  void MakePassive() { _isAggressive = false; }

  bool IsAggressive() const { return _isAggressive; }
  bool IsInAttackCooldown() const { return _inAttackCooldown; }
  engine::Vector2 Velocity() const { return _velocity; }
  engine::Vector2 Acceleration() const { return _acceleration; }
  // The hostile ant chosen by the last step, while its object exists.
  Ant* Target() const { return _target.Get(); }

  // Problems of a template's tuning (each names its field); empty when it is sound. Zero speeds
  // or radii would make the steering divide 0 by 0.
  std::vector<std::string> ValidateTuning() const;

  static constexpr float kAttackCooldown = 0.5f;  // seconds of game time between two hits

 protected:
  void Start() override;

 private:
  friend class AntSet;
  friend class Colony;  // marks a template whose tuning it has checked
  friend class SwarmIndex;

  // What one step of this ant works with, gathered once: its colony, the colony whose indexed
  // swarm step is running (null: walk every ant) and where the ant is.
  struct Context {
    ColonySystem::Colony* colony;
    const ColonySystem::Colony* step;
    engine::Vector2 self;
  };
  // A hostile ant found by the search, and the index that holds its position (null: its object).
  struct Found {
    Ant* ant = nullptr;
    SwarmIndex* index = nullptr;
    std::uint32_t entry = 0;
  };
  Context ContextNow() const;
  Found FindClosest(const Context& c) const;
  static engine::Vector3 PositionOf(const Found& found);
  engine::Vector2 Position() const;
  engine::Vector2 Arrive(engine::Vector2 goal, engine::Vector2 self) const;
  void SeekTargetAt(engine::Vector2 target, engine::Vector2 self);
  void SeekColonyIn(const Context& c);
  void AvoidOthersIn(const Context& c);
  void AvoidOtherTargetsIn(const Context& c, const Ant* target);
  // Returns where the move left the ant.
  engine::Vector3 MoveIn(ColonySystem::Colony* colony, const ColonySystem::Colony* step);
  void LookDirectionFrom(engine::Vector3 self, ColonySystem::Colony* colony, const Found& target);

  bool _isAggressive = false;
  bool _inAttackCooldown = false;
  engine::Vector2 _velocity{};
  engine::Vector2 _acceleration{};
  engine::Ref<Ant> _target;
  bool _isDeath = false;
  engine::Ref<Tunnelwick::ColonySystem::Colony> _colony;
  // Slot in the colony's set while a member.
  const AntSet* _set = nullptr;
  std::size_t _setIndex = 0;
  // Entry in its colony's spatial index, while one is built.
  std::uint32_t _indexSlot = UINT32_MAX;
  // On a template's own instance: its tuning has been checked (and any problem logged).
  bool _tuningChecked = false;
};

}  // namespace Tunnelwick::ColonySystem
