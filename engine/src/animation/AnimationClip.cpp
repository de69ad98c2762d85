/*
 * Poses an object tree from a clip at a given time: the time is wrapped or clamped to the clip's
 * length, then each binding's path is walked down from the root and its curve's value is written
 * into one property of the transform found. A binding whose path finds nothing is skipped.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// An empty path gives the starting transform, and empty segments are skipped, so "a//b" finds the
// same as "a/b".
Transform* Follow(Transform* from, std::string_view path) {
  while (from && !path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    from = name.empty() ? from : from->Find(std::string(name));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return from;
}

void Apply(Transform& t, AnimatedProperty property, float value) {
  switch (property) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY: {
      bool x = property == AnimatedProperty::PositionX;
      // Only one coordinate is replaced, so separate X and Y curves combine; a UI element moves by
      // its anchored position.
      if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
        Vector2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition(x ? Vector2{value, p.y} : Vector2{p.x, value});
      } else {
        Vector3 p = t.localPosition();
        t.SetLocalPosition(x ? Vector3{value, p.y, p.z} : Vector3{p.x, value, p.z});
      }
      return;
    }
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY:
    case AnimatedProperty::Scale: {
      Vector3 s = t.localScale();
      if (property != AnimatedProperty::ScaleY) s.x = value;
      if (property != AnimatedProperty::ScaleX) s.y = value;
      t.SetLocalScale(s);
      return;
    }
    case AnimatedProperty::Alpha:
      for (Graphic* g : t.gameObject()->GetComponents<Graphic>()) {
        Color c = g->color();
        c.a = value;
        g->SetColor(c);
      }
      return;
  }
}

}  // namespace

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
  if (!root || curves.empty()) return;
  float at = time;
  if (length > 0.0f && loop) {
    at = std::fmod(time, length);
    // fmod keeps the sign of the time: with length 2, time -0.5 gives -0.5 and becomes 1.5.
    if (at < 0.0f) at += length;
  } else if (length > 0.0f) {
    at = std::clamp(time, 0.0f, length);
  }
  for (const AnimationCurveBinding& binding : curves)
    if (Transform* t = Follow(root->transform(), binding.path)) Apply(*t, binding.property, binding.curve.Evaluate(at));
}

}  // namespace engine
