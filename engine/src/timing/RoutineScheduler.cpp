#include "timing/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/LogException.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "timing/Clock.h"

namespace engine::detail {

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine) return {};
  if (owner->IsMarkedForDestroy() || !owner->gameObject()->activeInHierarchy()) {
    Log::Warning("a routine cannot start on the inactive or destroyed object " + owner->gameObject()->name());
    return {};
  }
  auto state = std::make_shared<CoroutineState>();
  state->owner = owner;
  // Counts the step below as this frame's, so ResumeDue does not step the routine again in the
  // same frame.
  state->lastStepFrame = _clock.frameCount();
  state->stack.push_back(std::move(routine));
  _routines.push_back(state);
  owner->_coroutines.push_back(state);
  StepRoutine(state);
  return Coroutine(state);
}

void RoutineScheduler::StepRoutine(const std::shared_ptr<CoroutineState>& state) {
  // Tells Stop that a coroutine frame is executing. Destroying the stack now would free the frame
  // under the code that runs in it, so it is cleared at the end instead.
  state->running = true;
  while (!state->finished) {
    Routine::Handle top = state->stack.back()._handle;
    top.resume();
    if (state->finished) break;  // stopped from inside its own step
    auto& promise = top.promise();
    if (promise.error) {
      std::string owner = state->owner ? state->owner->gameObject()->name() : std::string("?");
      LogException("routine of " + owner, promise.error);
      state->finished = true;
      break;
    }
    if (top.done()) {
      state->stack.pop_back();
      if (state->stack.empty()) state->finished = true;
      continue;  // the parent goes on in this same step
    }
    if (promise.nested) {
      // Moving it out leaves promise.nested null. Otherwise the parent's next plain wait would
      // look like another nested routine.
      std::unique_ptr<Routine> nested = std::move(promise.nested);
      state->stack.push_back(std::move(*nested));
      continue;  // a nested routine's first step runs at once
    }
    break;  // waiting
  }
  state->running = false;
  if (state->finished) state->stack.clear();
}

void RoutineScheduler::Stop(const std::shared_ptr<CoroutineState>& state) {
  if (state->finished) return;
  state->finished = true;
  if (!state->running) state->stack.clear();  // a running step frees its frames when it returns
}

bool RoutineScheduler::WaitIsOver(CoroutineState& state) {
  auto& wait = state.stack.back()._handle.promise().wait;
  if (std::holds_alternative<NextFrameWait>(wait)) return true;
  if (auto* s = std::get_if<SecondsWait>(&wait)) {
    s->elapsed += s->unscaled ? _clock.unscaledDeltaTime() : _clock.deltaTime();
    return s->elapsed >= s->seconds;
  }
  auto& p = std::get<PredicateWait>(wait);
  return p.predicate() == p.resumeWhen;
}

void RoutineScheduler::ResumeDue() {
  if (_routines.empty()) return;
  // A step may start routines and so grow _routines, which would invalidate the loop. The copied
  // pointers also keep each state alive through its step.
  auto snapshot = _routines;
  for (auto& state : snapshot) {
    if (state->finished || state->running || state->lastStepFrame == _clock.frameCount()) continue;
    bool due = false;
    try {
      due = WaitIsOver(*state);
    } catch (...) {
      LogException("wait condition of a routine", std::current_exception());
      // A condition that throws ends its routine, so it is not asked again in later frames.
      Stop(state);
      continue;
    }
    if (!due) continue;
    state->lastStepFrame = _clock.frameCount();
    StepRoutine(state);
  }
  std::erase_if(_routines, [](auto& s) { return s->finished; });
}

std::size_t RoutineScheduler::liveCount() const {
  return static_cast<std::size_t>(
      std::count_if(_routines.begin(), _routines.end(), [](auto& s) { return !s->finished; }));
}

void RoutineScheduler::Shutdown() {
  for (auto& state : _routines) Stop(state);
  _routines.clear();
}

}  // namespace engine::detail
