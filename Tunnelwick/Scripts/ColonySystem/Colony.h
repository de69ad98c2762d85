#pragma once
// A colony: its real strength (Power) behind a bounded set of visible ants, the swarm step that
// moves and fights them, and the wipe that ends it once its strength falls below 1.
//
// Growth beyond AntLimit is strength only; losses remove visible ants only once the strength
// has fallen below their number. Two colonies fight while each holds the other in Targets. Hits
// are applied synchronously inside the swarm steps; deaths and wipes happen one frame later.
// Ants live at the top level of the scene and follow the colony's object by steering.
#include <cstdint>
#include <memory>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/AntSet.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/timing/Routine.h"
#include "engine/timing/Task.h"

namespace Tunnelwick::ColonySystem {

class Ant;
class ColonyPowerIndicator;
class SwarmIndex;

class Colony : public engine::Behaviour {
 public:
  Colony();
  ~Colony() override;

  // Raised once the colony has been wiped (again for every further wipe that was pending).
  engine::Event<>& OnColonyWipe() { return _onColonyWipe; }

  // Set in the colony's template.
  int InitialAntCount() const { return _initialAntCount; }
  void SetInitialAntCount(int value) { _initialAntCount = value; }
  int AntLimit() const { return _antLimit; }
  void SetAntLimit(int value) { _antLimit = value; }
  // The label shows only while Power is strictly greater.
  int PowerIndicateLimit() const { return _powerIndicateLimit; }
  void SetPowerIndicateLimit(int value) { _powerIndicateLimit = value; }
  float Speed() const { return _speed; }
  void SetSpeed(float value) { _speed = value; }
  float AttackRadius() const { return _attackRadius; }
  void SetAttackRadius(float value) { _attackRadius = value; }
  engine::Rigidbody2D* PhysicsBody() const { return _physicsBody.Get(); }
  void SetPhysicsBody(engine::Rigidbody2D* body) { _physicsBody = body; }
  ColonyPowerIndicator* PowerIndicator() const;
  void SetPowerIndicator(ColonyPowerIndicator* indicator);
  const engine::Prefab& AntReference() const { return _antReference; }
  void SetAntReference(engine::Prefab prefab) { _antReference = std::move(prefab); }

  // Run-time state.
  engine::Vector2 Center() const { return _center; }
  engine::Vector2 Heading() const { return _heading; }
  engine::Vector2 Offset() const { return _offset; }
  const AntSet& Ants() const { return _ants; }
  bool IsAggressive() const { return _isAggressive; }
  float Power() const { return _power; }
  // Hostile colonies; an entry whose colony was destroyed without a wipe stays, and is skipped.
  const std::vector<engine::Ref<Colony>>& Targets() const { return _targets; }

  void AddAnt(int count);
  virtual void RemoveAnt(Ant* ant);
  // `ant` is the struck member; `attacker` the ant that struck it, if any.
  void TakeDamage(Ant* ant, float damage, engine::Ref<Ant> attacker = nullptr);
  void Multiply(int multiplyCount);
  void UpdatePower(float power);
  engine::FireAndForget Wipe();
  void MakeAntsAggressive();
  void MakeAntsPassive();
  void AddTarget(Colony* other);
  void RemoveTarget(Colony* other);

  // The colony's object position (x, y); ants return to it plus Offset.
  engine::Vector2 Position() const;

  // Off: this colony's swarm step searches and separates by walking every candidate, the plain
  // form the indices must agree with. On (the default): the same results through indices of the ants, once the step
  // sees kIndexedSwarm ants or more (below that the walk is the cheaper); tests compare the two.
  void SetUseSpatialIndex(bool value) { _useSpatialIndex = value; }
  bool UseSpatialIndex() const { return _useSpatialIndex; }
  static constexpr std::size_t kIndexedSwarm = 32;
  // This colony while its swarm step runs with indices, otherwise null.
  const Colony* IndexedStep() const { return _inIndexedStep ? this : nullptr; }
  // The index of this colony's ants that the swarm step of `step` built, or null. IndexFor
  // answers only while it still matches the set (nothing was added since).
  SwarmIndex* StepIndex(const Colony* step) const;
  SwarmIndex* IndexFor(const Colony* step) const;
  // Ant::Kill reports here, so that the index skips the ant for the rest of the step.
  void OnAntKilled(const Ant* ant);

 protected:
  void Awake() final;
  void LateUpdate() override;

  virtual engine::Routine InitializeAnts();
  virtual void OnWipe();

  void SetCenter(engine::Vector2 value) { _center = value; }
  void SetHeading(engine::Vector2 value) { _heading = value; }
  void SetOffset(engine::Vector2 value) { _offset = value; }
  AntSet& MutableAnts() { return _ants; }

 private:
  void ValidateAntTemplate() const;
  // The visible ants of this colony and of the colonies it targets.
  std::size_t SwarmSize() const;

  engine::Signal<> _onColonyWipe;
  int _initialAntCount = 1;
  int _antLimit = 10;
  int _powerIndicateLimit = 3;
  float _speed = 1.0f;
  float _attackRadius = 1.0f;
  engine::Ref<engine::Rigidbody2D> _physicsBody;
  engine::Ref<ColonyPowerIndicator> _powerIndicator;
  engine::Prefab _antReference;
  engine::Vector2 _center{};
  engine::Vector2 _heading{};
  engine::Vector2 _offset{};
  std::unique_ptr<SwarmIndex> _index;  // before _ants, which refers to it
  AntSet _ants;
  bool _isAggressive = false;
  float _power = 0.0f;
  std::vector<engine::Ref<Colony>> _targets;

  bool _useSpatialIndex = true;
  bool _inIndexedStep = false;
  std::uint64_t _stepSerial = 0;  // names this colony's indexed swarm steps
  std::vector<Ant*> _stepAnts;    // the step's snapshot; objects are freed only after the frame
};

}  // namespace Tunnelwick::ColonySystem
