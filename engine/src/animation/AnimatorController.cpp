/*
 * Builds and looks up the definition of a state machine: parameters, states, and transitions with
 * their conditions. The parts refer to each other by list index, so parameters and states must be
 * added before the transitions, conditions and speed settings that name them. The code here only
 * appends to the lists, which keeps the indices valid. Animators read these definitions and keep
 * their current values themselves.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

// A name already present returns its old index, and the new type and default are dropped. The maps
// are filled first because the push moves the name away.
int AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
  if (auto it = _parameterIndex.find(parameter.name); it != _parameterIndex.end()) return it->second;
  int index = static_cast<int>(_parameters.size());
  _parameterIndex.emplace(parameter.name, index);
  _parameterById.emplace(Animator::StringToHash(parameter.name), index);
  _parameters.push_back(std::move(parameter));
  return index;
}

int AnimatorController::AddFloat(std::string name, float value) {
  return AddParameter({std::move(name), AnimatorControllerParameterType::Float, value, 0, false});
}
int AnimatorController::AddInt(std::string name, int value) {
  return AddParameter({std::move(name), AnimatorControllerParameterType::Int, 0.0f, value, false});
}
int AnimatorController::AddBool(std::string name, bool value) {
  return AddParameter({std::move(name), AnimatorControllerParameterType::Bool, 0.0f, 0, value});
}
int AnimatorController::AddTrigger(std::string name) {
  return AddParameter({std::move(name), AnimatorControllerParameterType::Trigger, 0.0f, 0, false});
}

// The first state added becomes the default. Names are not checked for duplicates, and FindState
// returns the first match.
int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.speed = speed;
  _states.push_back(std::move(s));
  int index = static_cast<int>(_states.size()) - 1;
  if (_defaultState < 0) _defaultState = index;
  return index;
}

// Only the index is stored; Animator multiplies the state's speed by its own current value of that
// parameter.
void AnimatorController::SetSpeedParameter(int stateIndex, std::string_view floatParameter) {
  int p = FindParameter(floatParameter);
  ENGINE_ASSERT(p >= 0 && _parameters[static_cast<std::size_t>(p)].type == AnimatorControllerParameterType::Float,
                "a state's speed parameter must be a float parameter of its controller");
  state(stateIndex).speedParameter = p;
}

void AnimatorController::AddBehaviour(int stateIndex, std::shared_ptr<StateMachineBehaviour> behaviour) {
  if (behaviour) state(stateIndex).behaviours.push_back(std::move(behaviour));
}

// Fill in the returned transition right away: adding another one from the same state may
// reallocate the list and leave the reference dangling. Animator tests transitions in the order
// they were added.
AnimatorStateTransition& AnimatorController::AddTransition(int from, int to) {
  ENGINE_ASSERT(to >= 0 && to < static_cast<int>(_states.size()), "transition to a state the controller lacks");
  auto& list = state(from).transitions;
  list.push_back({});
  list.back().destination = to;
  return list.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(int to) {
  ENGINE_ASSERT(to >= 0 && to < static_cast<int>(_states.size()), "transition to a state the controller lacks");
  _anyState.push_back({});
  _anyState.back().destination = to;
  return _anyState.back();
}

// Conditions add up: Animator takes the transition only if all of them hold.
void AnimatorController::AddCondition(AnimatorStateTransition& transition, AnimatorConditionMode mode,
                                      std::string_view parameter, float threshold) const {
  int p = FindParameter(parameter);
  ENGINE_ASSERT(p >= 0, "condition on a parameter the controller lacks");
  transition.conditions.push_back({mode, p, threshold});
}

int AnimatorController::FindParameter(std::string_view name) const {
  auto it = _parameterIndex.find(name);
  return it == _parameterIndex.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(int id) const {
  auto it = _parameterById.find(id);
  return it == _parameterById.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Each name is logged once per controller, however many animators use it, so a setter called every
// frame does not flood the log.
void AnimatorController::WarnUnknownParameter(std::string_view name) const {
  if (std::find(_warned.begin(), _warned.end(), name) != _warned.end()) return;
  _warned.emplace_back(name);
  Log::Warning("Animator controller " + _name + ": parameter '" + std::string(name) +
               "' does not exist or has another type.");
}

}  // namespace engine
