#pragma once
// A clip as the animator sees it: a length, whether it loops, and events at clip times.
// What a clip draws comes with the renderer.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string stringParameter;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
};

// Implemented by components that want the events of the clips their object's animator plays.
class AnimationEventReceiver {
 public:
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;

 protected:
  ~AnimationEventReceiver() = default;
};

}  // namespace engine
