#pragma once
// Plays an animator controller on its object: holds the parameter values, the current state and
// its time. Stepped in the engine's animation phase (after the frame's routines and tasks, before
// LateUpdate) by the frame's game time, or its unscaled time in UnscaledTime mode.
//
// A step advances the state's time by dt times the animator's and the state's speed, sets the
// properties its clip's curves drive (AnimationClip::SampleAnimation; entering a state does it
// too), sends the clip events passed on the way to the object's AnimationEventReceiver
// components by name, updates the state's behaviours, then takes at most one transition: any-state
// transitions first, then the state's own, each when all its conditions hold and its exit time,
// if any, has been reached.
// Taking it consumes the triggers its conditions tested, tells the old state's behaviours that
// it is left and the new state's that it is entered. The default state is entered in the first
// step.
//
// A behaviour or an event receiver may destroy or deactivate the animated object (or disable the
// animator, or swap its controller) inside its call: the step, Play or the transition ends there,
// no further behaviour or receiver of it is called and no further state is entered.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class AnimationSystem;

class Animator final : public Behaviour {
 public:
  ~Animator() override;

  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return _controller; }
  // Restarts from the default state at the next step; parameters take their defaults and the old
  // controller's rest pose is put back.
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

  float speed() const { return _speed; }
  void SetSpeed(float value) { _speed = value; }
  AnimatorUpdateMode updateMode() const { return _updateMode; }
  void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
  // Off: disabling the animator (or its object) sends it back to the default state with the
  // parameters at their defaults, and puts the properties its clips drove back to the values they
  // had before it first drove them (its rest pose), as a pooled object expects when it is shown
  // again. Nothing is put back on an object that is being destroyed.
  bool keepAnimatorStateOnDisable() const { return _keepStateOnDisable; }
  void SetKeepAnimatorStateOnDisable(bool value) { _keepStateOnDisable = value; }

  // Stable id of a parameter name, for the id overloads.
  static int StringToHash(std::string_view name);

  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  // For a trigger: whether it is set and not yet consumed.
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);

  // Leaves the current state and enters the named one at once; an unknown name only warns.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // The state the animator is in; stateIndex -1 before its first step.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;

  // One step of dt seconds; the animation phase calls it, tests and tools may too.
  void Step(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };

  Value* Parameter(int index, AnimatorControllerParameterType type, std::string_view name);
  const Value* Parameter(int index, AnimatorControllerParameterType type, std::string_view name) const;
  void SyncParameters();
  bool ConditionsHold(const AnimatorStateTransition& t, float normalizedTime) const;
  void TakeTransition(const AnimatorStateTransition& t);
  void Sample();
  // False when a behaviour ended the step (the object destroyed or deactivated, the animator
  // disabled, the state changed again).
  bool Enter(int state, float time);
  bool Leave();
  float StateLength(int state) const;
  float StateSpeed(int state) const;
  void FireEvents(float from, float to);
  bool StillCurrent(std::uint64_t generation) const;
  void CaptureRestPose();
  void RestoreRestPose();
  void Reset();

  // What a property of the objects below this one was before the controller's clips drove it.
  struct RestValue {
    std::string path;
    AnimatedProperty property;
    std::vector<float> values;
  };

  std::shared_ptr<AnimatorController> _controller;
  std::vector<Value> _values;
  float _speed = 1.0f;
  AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
  int _state = -1;
  float _time = 0.0f;   // seconds in the current state, scaled by the speeds
  bool _fresh = false;  // entered at time 0 and not stepped yet: an event at 0 is still due
  bool _keepStateOnDisable = false;
  std::uint64_t _generation = 0;  // bumped on every state change, controller change and disable
  std::vector<RestValue> _restPose;
  bool _restPoseCaptured = false;
  std::vector<std::string> _warnedEvents;  // event names that found no receiver
  AnimationSystem* _system = nullptr;      // while enabled
};

}  // namespace engine
