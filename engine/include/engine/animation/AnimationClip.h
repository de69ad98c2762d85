#pragma once
// A clip as the animator sees it: a length, whether it loops, events at clip times, and the
// curves of a designed animation (a screen that slides, grows or fades in, a floating text that
// rises and fades out): each drives one property of an object below the animator's through an
// AnimationCurve of clip time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
// together. Alpha is the colour alpha of the object's graphics (Image, Text) and of its world text
// meshes and sprite renderers; red, green and blue are kept.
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

// Implemented by components that take the events of the clips their object's animator plays.
// An event reaches a receiver by its function name: the receiver binds the names it answers in
// its constructor, or overrides OnAnimationEvent to see every event. The animator warns once per
// name when no active receiver on its object answers an event.
class AnimationEventReceiver {
 public:
  // Runs the handler bound to the event's function name; false when none is bound.
  virtual bool OnAnimationEvent(const AnimationEvent& event);

 protected:
  AnimationEventReceiver() = default;
  AnimationEventReceiver(const AnimationEventReceiver&) = delete;
  AnimationEventReceiver& operator=(const AnimationEventReceiver&) = delete;
  ~AnimationEventReceiver() = default;

  // A second handler for a name replaces the first; an empty one unbinds the name.
  void BindAnimationEvent(std::string functionName, std::function<void(const AnimationEvent&)> handler);
  void BindAnimationEvent(std::string functionName, std::function<void()> handler);

 private:
  std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> _handlers;
};

}  // namespace engine
