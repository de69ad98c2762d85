/*
 * Keeps a colony's strength and its visible ants in step, and runs the swarm. Growth comes in
 * through AddAnt and Multiply, losses through TakeDamage, and these end in UpdatePower, which also
 * refreshes the label. LateUpdate prunes the set, builds position indices when the swarm is large
 * enough, lets each ant process, then averages the positions into the centre. A hit that leaves
 * less than 1 strength starts Wipe, which waits a frame before it kills the remaining ants and
 * destroys the object.
 */
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"

#include <algorithm>
#include <climits>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"
#include "Tunnelwick/Scripts/ColonySystem/SwarmIndex.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/timing/Time.h"

namespace Tunnelwick::ColonySystem {

using engine::Vector2;
using engine::Vector3;

Colony::Colony() : _index(std::make_unique<SwarmIndex>()), _ants(_index.get()) {}

// Defined here because the header only forward-declares SwarmIndex, and the unique_ptr needs the
// complete type to delete it.
Colony::~Colony() = default;

ColonyPowerIndicator* Colony::PowerIndicator() const { return _powerIndicator.Get(); }

void Colony::SetPowerIndicator(ColonyPowerIndicator* indicator) { _powerIndicator = indicator; }

Vector2 Colony::Position() const { return transform()->position(); }

SwarmIndex* Colony::StepIndex(const Colony* step) const {
  if (!step || !step->_inIndexedStep || !_index->BuiltFor(step, step->_stepSerial)) return nullptr;
  return _index.get();
}

SwarmIndex* Colony::IndexFor(const Colony* step) const {
  SwarmIndex* index = StepIndex(step);
  return index && index->Current(_ants, step, step->_stepSerial) ? index : nullptr;
}

void Colony::OnAntKilled(const Ant* ant) { _index->Killed(ant); }

void Colony::Awake() {
  _center = Position();
  if (ColonyPowerIndicator* indicator = PowerIndicator()) indicator->UpdatePower(0.0f, _powerIndicateLimit);
  ValidateAntTemplate();
  StartCoroutine(InitializeAnts());
}

void Colony::ValidateAntTemplate() const {
  if (!_antReference) return;
  Ant* ant = _antReference.TemplateComponent<Ant>();
  if (!ant) {
    engine::Log::Error("ant template " + _antReference.name() + " has no Ant component");
    return;
  }
  // Once per template: every wave clones its colonies again. The mark lives on the template's
  // own instance, which its engine builds and frees.
  if (ant->_tuningChecked) return;
  ant->_tuningChecked = true;
  for (const std::string& problem : ant->ValidateTuning())
    engine::Log::Error("ant template " + _antReference.name() + ": " + problem);
}

engine::Routine Colony::InitializeAnts() {
  co_yield nullptr;
  co_yield nullptr;
  AddAnt(_initialAntCount);
}

void Colony::AddAnt(int count) {
  if (count < 1) return;
  for (int i = 0; i < count && _ants.Count() < static_cast<std::size_t>(std::max(_antLimit, 0)); ++i) {
    Vector3 at = transform()->position();
    Vector2 offset = engine::Random::insideUnitCircle();
    engine::GameObject* go = engine::Instantiate(_antReference, Vector3(at.x + offset.x, at.y + offset.y, at.z));
    Ant* ant = go->GetComponent<Ant>();
    if (!ant) {
      engine::Log::Error("ant template " + _antReference.name() + " has no Ant component");
      engine::Destroy(go);
      break;
    }
    _ants.Add(ant);
    ant->Bind(this);
  }
  // The whole count is added even when the limit cut the loop short: with a limit of 10 and 8
  // ants, AddAnt(5) spawns 2 and raises the strength by 5.
  UpdatePower(_power + static_cast<float>(count));
}

void Colony::RemoveAnt(Ant* ant) {
  if (!ant) return;
  _ants.Remove(ant);
  ant->Kill();
}

// The struck ant goes first, then random ones, until the count no longer exceeds the new strength.
// With strength 5, 5 ants and damage 1.5, newPower is 3.5: the struck ant leaves 4, one drawn ant
// leaves 3, and the loop ends. At strength 20 with 10 ants the same hit removes nobody.
void Colony::TakeDamage(Ant* ant, float damage, engine::Ref<Ant> attacker) {
  float newPower = _power - damage;
  if (newPower < static_cast<float>(_ants.Count())) RemoveAnt(ant);
  while (_ants.Count() >= 1 && newPower < static_cast<float>(_ants.Count())) {
    // The draw ListExtensions::PickRandom makes on a copy of the set, without the copy.
    Ant* victim = _ants[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_ants.Count())))];
    if (!victim) {
      // Pruning shrinks the count; if only destroyed members were left, redrawing without it would
      // loop for ever.
      _ants.PruneDestroyed();
      continue;
    }
    RemoveAnt(victim);
    if (attacker) victim->AttackTarget(attacker.Get());
  }
  if (newPower < 1.0f) Wipe();
  UpdatePower(newPower);
}

void Colony::Multiply(int multiplyCount) {
  // The factor applies to the visible ants, not to the strength: 10 ants at strength 25, times 3,
  // add 20 and give 45. AddAnt ignores the result for a factor of 1 or less.
  long long count = static_cast<long long>(_ants.Count()) * (static_cast<long long>(multiplyCount) - 1);
  AddAnt(static_cast<int>(std::clamp<long long>(count, INT_MIN, INT_MAX)));
}

void Colony::UpdatePower(float power) {
  _power = power;
  if (ColonyPowerIndicator* indicator = PowerIndicator()) indicator->UpdatePower(power, _powerIndicateLimit);
}

engine::FireAndForget Colony::Wipe() {
  engine::Ref<Colony> self(this);
  co_await engine::NextFrame();
  // An earlier pending wipe may have destroyed the colony during the wait, so no member is touched
  // before this check.
  if (!self) co_return;
  for (const auto& ref : std::vector<engine::Ref<Colony>>(_targets))
    if (Colony* other = ref.Get()) other->RemoveTarget(this);
  for (const auto& ref : _ants.Snapshot())
    if (Ant* ant = ref.Get()) ant->Kill();
  // Emptied before OnWipe, so that handlers see a colony without ants. They may destroy the
  // colony, hence the second check of self.
  _ants.Clear();
  OnWipe();
  if (self) engine::Destroy(gameObject());
}

void Colony::OnWipe() {
  if (!_onColonyWipe.empty()) _onColonyWipe.Raise();
}

void Colony::MakeAntsAggressive() {
  if (_isAggressive) return;
  _isAggressive = true;
  for (const auto& ref : _ants.items())
    if (Ant* ant = ref.Get()) ant->MakeAggressive();
}

void Colony::MakeAntsPassive() {
  if (!_isAggressive) return;
  _isAggressive = false;
  for (const auto& ref : _ants.items())
    if (Ant* ant = ref.Get()) ant->MakePassive();
}

void Colony::AddTarget(Colony* other) {
  if (!other) return;
  engine::Ref<Colony> ref(other);
  if (std::find(_targets.begin(), _targets.end(), ref) == _targets.end()) _targets.push_back(ref);
}

void Colony::RemoveTarget(Colony* other) {
  if (!other) return;
  engine::Ref<Colony> ref(other);
  std::erase(_targets, ref);
}

std::size_t Colony::SwarmSize() const {
  std::size_t count = _ants.Count();
  for (const auto& ref : _targets)
    if (Colony* other = ref.Get(); other && other != this) count += other->_ants.Count();
  return count;
}

void Colony::LateUpdate() {
  _ants.PruneDestroyed();
  if (_ants.Count() == 0) {
    _center = Position();
    return;
  }
  // Clears the flag on every way out of the step, so that StepIndex and IndexFor answer null
  // between steps.
  struct StepEnd {
    bool& running;
    ~StepEnd() { running = false; }
  } stepEnd{_inIndexedStep};
  if (_useSpatialIndex && SwarmSize() >= kIndexedSwarm) {
    // Unique to this step even if a colony freed earlier had the same address.
    _stepSerial = std::max<std::uint64_t>(_stepSerial + 1, engine::Time::frameCount());
    _index->Build(_ants, this, _stepSerial);
    for (const auto& ref : _targets)
      if (Colony* other = ref.Get(); other && other != this) other->_index->Build(other->_ants, this, _stepSerial);
    // Set only after the indices of this colony and its targets are built, so that no lookup meets
    // one still in the making.
    _inIndexedStep = true;
  }
  _stepAnts.clear();
  for (const auto& ref : _ants.items())
    if (Ant* ant = ref.Get()) _stepAnts.push_back(ant);
  // Walks the snapshot because hits during Process can remove ants from the set, which would
  // invalidate an iterator into it. An ant removed earlier in the step still gets its call.
  for (Ant* ant : _stepAnts) ant->Process();

  if (_ants.Count() >= 1) {
    Vector2 sum{};
    if (SwarmIndex* index = IndexFor(IndexedStep())) sum = index->MemberPositionSum();
    else
      for (const auto& ref : _ants.items())
        if (Ant* ant = ref.Get()) sum += Vector2(ant->transform()->position());
    _center = sum / static_cast<float>(_ants.Count());
    if (ColonyPowerIndicator* indicator = PowerIndicator()) indicator->Move(_center);
  } else {
    _center = Position();
  }
}

}  // namespace Tunnelwick::ColonySystem
