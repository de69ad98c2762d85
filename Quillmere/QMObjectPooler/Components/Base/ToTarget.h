#pragma once
// Base of a pooled object that flies from a start point to a target in TimeToTarget seconds of
// game time along an easing curve, reports its progress in every late-frame step, calls back on
// arrival and goes back to its pool. A concrete mover derives from it passing itself:
//
//   class Spark : public ToTarget<Spark> { ... };
//   Spark* s = ObjectPooler::Get<Spark>();  s->Launch(from, to);  // Launch: Setup, then Move()
//
// Each step adds the frame's scaled delta (nothing while paused), so p = passed / TimeToTarget may
// pass 1 in the last step. The position uses the curve value clamped to [0, 1], the progress
// events the raw p and curve value. A flight of 0 s or less arrives in its first step.
#include <algorithm>
#include <functional>
#include <utility>

#include "Quillmere/QMObjectPooler/PoolingBehaviour.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/timing/Time.h"

namespace Quillmere::QMObjectPooler::Components::Base {

template <typename T>
class ToTarget : public PoolingBehaviour<T> {
 public:
  // Maps the linear progress (0 to 1) to the interpolation factor; set on the template.
  engine::AnimationCurve animationCurve;

  // Linear progress of each step. Subscriptions last until the next Cancel: one flight.
  engine::Event<float>& OnProgressToTarget() { return _onProgressToTarget; }
  // Curve value of each step, unclamped.
  engine::Event<float>& OnCurvedProgressToTarget() { return _onCurvedProgressToTarget; }

  // Flight time, seconds.
  float TimeToTarget() const { return _timeToTarget; }
  // World position flown to; its z is the start's.
  engine::Vector3 Target() const { return _target; }
  bool IsMoving() const { return _move; }

  // Starts or resumes the flight. After an arrival it does nothing until the next Setup.
  void Move() { _move = true; }

 protected:
  ToTarget() = default;

  // Places the object at `position` and aims at `target` in the plane of position.z; onTarget
  // replaces the arrival callback. The flight waits for Move().
  void Setup(engine::Vector3 position, engine::Vector3 target, std::function<void()> onTarget = {}) {
    _passedTime = 0.0f;
    _move = false;
    _arrived = false;
    this->transform()->SetPosition(position);
    _onTarget = std::move(onTarget);
    _initPos = position;
    _target = {target.x, target.y, position.z};
  }
  // May be used during a flight: the object then flies from its start point to the new target.
  void SetTarget(engine::Vector3 target) { _target = target; }
  void SetTimeToTarget(float time) { _timeToTarget = time; }
  // Ends the flight: the progress subscriptions go, the object goes back to its pool.
  void Cancel() {
    _onProgressToTarget.Clear();
    _onCurvedProgressToTarget.Clear();
    this->AddToPool();
    _move = false;
  }

  void LateUpdate() override {
    if (!_move || _arrived) return;
    bool instant = !(_timeToTarget > 0.0f);
    _passedTime += engine::Time::deltaTime();
    float p = instant ? 1.0f : _passedTime / _timeToTarget;
    float c = animationCurve.Evaluate(p);
    float f = std::clamp(c, 0.0f, 1.0f);
    this->transform()->SetPosition(_initPos + (_target - _initPos) * f);
    _onProgressToTarget.Raise(p);
    _onCurvedProgressToTarget.Raise(c);
    if (instant || _passedTime >= _timeToTarget) {
      _passedTime = _timeToTarget;
      _arrived = true;
      ReachedTarget();
    }
  }
  // The arrival callback, then OnReachedTarget.
  virtual void ReachedTarget() {
    if (_onTarget) _onTarget();
    OnReachedTarget();
  }
  // Back to the pool; the arrival callback must not give the object back itself.
  virtual void OnReachedTarget() { Cancel(); }

 private:
  std::function<void()> _onTarget;
  engine::Signal<float> _onProgressToTarget;
  engine::Signal<float> _onCurvedProgressToTarget;
  float _timeToTarget = 0.45f;
  engine::Vector3 _target{};
  engine::Vector3 _initPos{};
  float _passedTime = 0.0f;
  bool _move = false;
  // Set on arrival, cleared by Setup: one arrival per flight, whatever the flight time is changed to.
  bool _arrived = false;
};

}  // namespace Quillmere::QMObjectPooler::Components::Base
