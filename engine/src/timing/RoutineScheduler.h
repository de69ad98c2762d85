#pragma once
// Frame-stepped routines: started by a behaviour, resumed once per frame when their wait is over.
#include <memory>
#include <vector>

#include "engine/timing/Routine.h"

namespace engine::detail {

class Clock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}

  // Runs the routine's first step at once; an empty handle if the owner cannot run routines.
  Coroutine Start(Behaviour* owner, Routine routine);
  void Stop(const std::shared_ptr<CoroutineState>& state);
  // Every routine not stepped yet in this frame whose wait is over takes one step (a snapshot).
  void ResumeDue();
  std::size_t liveCount() const;
  void Shutdown();

 private:
  void StepRoutine(const std::shared_ptr<CoroutineState>& state);
  bool WaitIsOver(CoroutineState& state);

  const Clock& _clock;
  std::vector<std::shared_ptr<CoroutineState>> _routines;
};

}  // namespace engine::detail
