#pragma once
// A float curve: keyframes with in and out tangents, evaluated by cubic Hermite interpolation
// between neighbouring keys and clamped to the first and last key outside them. An infinite
// tangent on either side of a segment makes it a step that holds the left key's value.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; of several at one time only the first is kept.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Index of the new key, or -1 when a key already sits at that time.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  void RemoveKey(int index);

  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }

  // 0 for a curve without keys.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
