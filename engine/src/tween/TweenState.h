#pragma once
// What a tween is while it runs; shared by its handles and the TweenSystem.
#include <functional>

#include "engine/core/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

namespace engine::detail {

struct TweenState {
  Ref<Transform> target;
  Vector3 start;
  Vector3 end;
  float duration = 0.0f;
  float delay = 0.0f;
  float elapsed = 0.0f;  // game seconds since the tween was made
  Ease ease = Ease::OutQuad;
  std::function<void()> onComplete;
  bool started = false;  // the delay has run out and the start is read
  bool complete = false;
  bool killed = false;

  bool active() const { return !complete && !killed; }
};

}  // namespace engine::detail
