#pragma once
// A tween: a transform's local position moved to a target over a duration, after a delay, along
// an ease, then a completion callback. Stepped by the TweenSystem in the animation phase by game
// time, so it stands still while the game is paused.
//
//   Tween::LocalMove(transform, target, 0.5f).SetDelay(0.2f).SetEase(Ease::InBack).OnComplete(done);
//
// The start position is read when the delay has run out. At its end the position is the target
// exactly and the callback runs once. Kill ends it at once without the callback; so does the
// target's death (destroyed, or marked for destroy): a tween never outlives its object. The
// default ease is OutQuad. Settings made after the tween has started apply from its next step.
//
// Tween is a handle: copies refer to the same tween; an empty handle (default-made) ignores every
// call. A handle may outlive its tween.
#include <functional>
#include <memory>

#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
namespace detail {
struct TweenState;
}  // namespace detail

class Tween {
 public:
  Tween() = default;

  // Needs a TweenSystem in the target's engine (asserted) and a live target.
  static Tween LocalMove(Transform* target, Vector3 endValue, float duration);

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& OnComplete(std::function<void()> callback);
  // Ends it now; its callback does not run.
  void Kill();

  // Neither finished nor killed.
  bool isActive() const;
  // Reached its end (and ran its callback).
  bool isComplete() const;

 private:
  explicit Tween(std::shared_ptr<detail::TweenState> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::TweenState> _state;
};

}  // namespace engine
