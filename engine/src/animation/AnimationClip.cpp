/*
 * Applies a clip's curves to a hierarchy of objects and passes named animation events to bound
 * handlers. Sampling maps the time into the clip, finds each binding's object from the root,
 * evaluates the curve and writes the result as position, scale or alpha. The read and restore
 * helpers save such values and put them back, visiting coloured components in the same fixed order
 * as writing does. Handlers sit in a list searched by name, and binding keeps at most one per
 * name.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "animation/AnimatedProperties.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace detail {
namespace {

bool IsPosition(AnimatedProperty p) { return p == AnimatedProperty::PositionX || p == AnimatedProperty::PositionY; }

// Every component of the object whose colour a fade drives, in a fixed order.
void ForEachAlpha(GameObject* go, const std::function<void(float& alpha)>& visit) {
  // The alpha is edited in a local copy and the whole colour is set back, so a visitor that merely
  // reads still causes a SetColor with the unchanged colour.
  auto edit = [&](auto* component) {
    Color c = component->color();
    visit(c.a);
    component->SetColor(c);
  };
  for (Graphic* g : go->GetComponents<Graphic>()) edit(g);
  for (TextMesh* t : go->GetComponents<TextMesh>()) edit(t);
  for (SpriteRenderer* s : go->GetComponents<SpriteRenderer>()) edit(s);
}

}  // namespace

Transform* FollowAnimationPath(Transform* from, std::string_view path) {
  // With "Panel/Icon" the first pass looks up Panel and leaves "Icon"; the second finds no slash
  // and empties the path. Empty names, as in "a//b" or after a trailing slash, stay on the current
  // object, and a missing child ends the loop.
  while (from && !path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    from = name.empty() ? from : from->Find(std::string(name));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return from;
}

void WriteAnimated(Transform& t, AnimatedProperty property, float value) {
  if (IsPosition(property)) {
    bool x = property == AnimatedProperty::PositionX;
    // A UI element is moved through its anchored position, anything else through its local
    // position; the other axes are written back as they were.
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
      Vector2 p = rt->anchoredPosition();
      rt->SetAnchoredPosition(x ? Vector2{value, p.y} : Vector2{p.x, value});
    } else {
      Vector3 p = t.localPosition();
      t.SetLocalPosition(x ? Vector3{value, p.y, p.z} : Vector3{p.x, value, p.z});
    }
    return;
  }
  if (property == AnimatedProperty::Alpha) {
    ForEachAlpha(t.gameObject(), [value](float& a) { a = value; });
    return;
  }
  Vector3 s = t.localScale();
  // Scale passes both tests and sets x and y alike, while ScaleX and ScaleY each fail one; z keeps
  // its value.
  if (property != AnimatedProperty::ScaleY) s.x = value;
  if (property != AnimatedProperty::ScaleX) s.y = value;
  t.SetLocalScale(s);
}

std::vector<float> ReadAnimated(const Transform& t, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY: {
      bool x = property == AnimatedProperty::PositionX;
      if (auto* rt = dynamic_cast<const RectTransform*>(&t))
        return {x ? rt->anchoredPosition().x : rt->anchoredPosition().y};
      return {x ? t.localPosition().x : t.localPosition().y};
    }
    case AnimatedProperty::ScaleX: return {t.localScale().x};
    case AnimatedProperty::ScaleY: return {t.localScale().y};
    case AnimatedProperty::Scale: return {t.localScale().x, t.localScale().y};
    case AnimatedProperty::Alpha: {
      std::vector<float> alphas;
      ForEachAlpha(t.gameObject(), [&](float& a) { alphas.push_back(a); });
      return alphas;
    }
  }
  return {};
}

void RestoreAnimated(Transform& t, AnimatedProperty property, const std::vector<float>& values) {
  // Nothing was saved, for example because the object had no coloured component; this also guards
  // values[0] below.
  if (values.empty()) return;
  if (property == AnimatedProperty::Scale && values.size() == 2) {
    Vector3 s = t.localScale();
    t.SetLocalScale({values[0], values[1], s.z});
    return;
  }
  if (property == AnimatedProperty::Alpha) {
    std::size_t i = 0;
    ForEachAlpha(t.gameObject(), [&](float& a) {
      if (i < values.size()) a = values[i++];
    });
    return;
  }
  WriteAnimated(t, property, values[0]);
}

}  // namespace detail

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
  if (!root || curves.empty()) return;
  // For a looping clip of length 2, time 5 samples at 1, and time -0.5 at 1.5 because fmod keeps
  // the sign of the time. Without looping the same times sample at 2 and 0. With no positive
  // length the time reaches the curves as given.
  float at = time;
  if (length > 0.0f && loop) {
    at = std::fmod(time, length);
    if (at < 0.0f) at += length;
  } else if (length > 0.0f) {
    at = std::clamp(time, 0.0f, length);
  }
  for (const AnimationCurveBinding& binding : curves)
    if (Transform* t = detail::FollowAnimationPath(root->transform(), binding.path))
      detail::WriteAnimated(*t, binding.property, binding.curve.Evaluate(at));
}

}  // namespace engine

namespace engine {

bool AnimationEventReceiver::OnAnimationEvent(const AnimationEvent& event) {
  for (auto& [name, handler] : _handlers)
    if (name == event.functionName) {
      // A copy: the handler may bind again.
      auto run = handler;
      run(event);
      // Leaving right after the call matters too: a handler that binds or unbinds may invalidate
      // the list being walked.
      return true;
    }
  return false;
}

void AnimationEventReceiver::BindAnimationEvent(std::string functionName,
                                                std::function<void(const AnimationEvent&)> handler) {
  if (!handler) {
    std::erase_if(_handlers, [&](const auto& h) { return h.first == functionName; });
    return;
  }
  for (auto& [name, existing] : _handlers)
    if (name == functionName) {
      existing = std::move(handler);
      return;
    }
  _handlers.emplace_back(std::move(functionName), std::move(handler));
}

void AnimationEventReceiver::BindAnimationEvent(std::string functionName, std::function<void()> handler) {
  // Wrapping an empty function in the lambda below would make a non-empty handler that throws when
  // called, so the empty case is passed on as an empty handler, which unbinds the name.
  if (!handler) {
    BindAnimationEvent(std::move(functionName), std::function<void(const AnimationEvent&)>{});
    return;
  }
  BindAnimationEvent(std::move(functionName), [h = std::move(handler)](const AnimationEvent&) { h(); });
}

}  // namespace engine
