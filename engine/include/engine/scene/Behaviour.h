#pragma once
// A component that the engine calls: creation, enable/disable, start, per-frame, late-frame,
// destroy and trigger steps, and the owner of the frame-stepped routines it starts.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/timing/Routine.h"

namespace engine {

class Collider2D;
namespace detail {
class ObjectRegistry;
class RoutineScheduler;
}  // namespace detail

class Behaviour : public Component {
 public:
  bool enabled() const { return _enabled; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Runs the routine's first step at once. The routine ends without further steps when stopped,
  // or when this object is destroyed or deactivated.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();

 protected:
  Behaviour() = default;
  ~Behaviour() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }

 private:
  friend class detail::ObjectRegistry;
  friend class detail::RoutineScheduler;

  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _startQueued = false;
  bool _onEnableCalled = false;  // between OnEnable and OnDisable
  std::size_t _registryIndex = 0;
  std::size_t _startSlot = 0;  // where it waits in the start queue, while _startQueued
  std::vector<std::shared_ptr<detail::CoroutineState>> _coroutines;
  std::size_t _coroutinesCompactAt = 8;  // ended entries are dropped in amortised batches
};

}  // namespace engine
