#pragma once
// An animator controller asset: parameters, states with their clips and speeds, transitions with
// conditions and exit times, and the behaviours attached to states. One layer. Built in code or
// from asset data, then shared by the animators that play it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test a bool or a set trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = -1;  // index into the controller's parameters
  float threshold = 0.0f;
};

struct AnimatorStateTransition {
  int destination = -1;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time in the source state from which the transition may fire
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: an empty state one second long
  float speed = 1.0f;
  int speedParameter = -1;  // a float parameter multiplying the speed, or -1
  std::vector<AnimatorStateTransition> transitions;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : _name(std::move(name)) {}

  const std::string& name() const { return _name; }

  // Index of the new parameter; an existing name returns the existing index.
  int AddParameter(AnimatorControllerParameter parameter);
  int AddFloat(std::string name, float value = 0.0f);
  int AddInt(std::string name, int value = 0);
  int AddBool(std::string name, bool value = false);
  int AddTrigger(std::string name);

  // The first state added is the default state.
  int AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
  void SetDefaultState(int state) { _defaultState = state; }
  void SetSpeedParameter(int state, std::string_view floatParameter);
  void AddBehaviour(int state, std::shared_ptr<StateMachineBehaviour> behaviour);

  // The returned transition stays valid until the next transition is added to the same list.
  AnimatorStateTransition& AddTransition(int from, int to);
  AnimatorStateTransition& AddAnyStateTransition(int to);
  // Adds a condition on a named parameter; asserts that the parameter exists.
  void AddCondition(AnimatorStateTransition& transition, AnimatorConditionMode mode, std::string_view parameter,
                    float threshold = 0.0f) const;

  const std::vector<AnimatorControllerParameter>& parameters() const { return _parameters; }
  const std::vector<AnimatorState>& states() const { return _states; }
  AnimatorState& state(int index) { return _states.at(static_cast<std::size_t>(index)); }
  const AnimatorState& state(int index) const { return _states.at(static_cast<std::size_t>(index)); }
  const std::vector<AnimatorStateTransition>& anyStateTransitions() const { return _anyState; }
  int defaultState() const { return _defaultState; }

  int FindParameter(std::string_view name) const;  // -1 when absent
  int FindParameter(int id) const;                 // by Animator::StringToHash of the name
  int FindState(std::string_view name) const;

  // Warns once per unknown name, so a per-frame call on a wrong name does not flood the log.
  void WarnUnknownParameter(std::string_view name) const;

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string _name;
  std::vector<AnimatorControllerParameter> _parameters;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> _parameterIndex;
  std::unordered_map<int, int> _parameterById;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorStateTransition> _anyState;
  int _defaultState = -1;
  mutable std::vector<std::string> _warned;
};

}  // namespace engine
