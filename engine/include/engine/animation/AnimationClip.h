#pragma once
// A clip as the animator sees it: a length, whether it loops, events at clip times, and the
// curves of a designed animation (a screen that slides, grows or fades in): each drives one
// property of an object below the animator's through an AnimationCurve of clip time.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

class GameObject;

struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string stringParameter;
};

// What a clip's curve drives. Positions are a UI element's anchored position (reference pixels),
// or the local position of an object without a RectTransform. Scale sets the local x and y scale
// together. Alpha is the colour alpha of the object's graphics (Image, Text).
enum class AnimatedProperty { PositionX, PositionY, ScaleX, ScaleY, Scale, Alpha };

struct AnimationCurveBinding {
  // Names of children below the animator's object, separated by '/'; empty: the object itself.
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<AnimationCurveBinding> curves{};  // braces: brace-made clips may leave it out

  // Sets every curve's property to its value at `time` seconds (a looping clip wraps, another
  // holds its end) on the objects below `root`; a path that names no object is skipped.
  void SampleAnimation(GameObject* root, float time) const;
};

// Implemented by components that want the events of the clips their object's animator plays.
class AnimationEventReceiver {
 public:
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;

 protected:
  ~AnimationEventReceiver() = default;
};

}  // namespace engine
