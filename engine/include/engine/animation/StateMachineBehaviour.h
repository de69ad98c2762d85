#pragma once
// A behaviour attached to a state of an animator controller, told when an animator enters,
// updates and leaves that state. One instance is shared by every animator that plays the
// controller, so per-animator data belongs on the animator's object, not here.
#include <string>
#include <string_view>

namespace engine {

class Animator;

struct AnimatorStateInfo {
  int stateIndex = -1;
  std::string name;
  float normalizedTime = 0.0f;  // time in the state over the clip's length; past 1 once played through
  float length = 0.0f;          // seconds of the state's clip
  float speed = 1.0f;           // the state's speed, its multiplier parameter included
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
    (void)animator, (void)state, (void)layerIndex;
  }
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
    (void)animator, (void)state, (void)layerIndex;
  }
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
    (void)animator, (void)state, (void)layerIndex;
  }
};

}  // namespace engine
