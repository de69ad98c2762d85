/*
 * Suspends coroutines until a later frame or a point in real time. Both waits only hand the
 * coroutine to the engine's task queue, which resumes it from a drain.
 */
#include "engine/timing/Task.h"

#include "engine/Engine.h"
#include "timing/Clock.h"
#include "timing/TaskQueue.h"

namespace engine {

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "NextFrame needs a running engine");
  e->tasks().PostNextFrame(h);
}

Task<> Delay(int milliseconds) {
  // Finishes without a timer, and so without needing an engine.
  if (milliseconds <= 0) co_return;
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Delay needs a running engine");
  struct TimerAwaiter {
    detail::TaskQueue* tasks;
    double deadline;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { tasks->AddTimer(deadline, h); }
    void await_resume() const noexcept {}
  };
  // The deadline is on the real-time clock in seconds, so the time scale does not stretch it: 1500
  // ms adds 1.5.
  co_await TimerAwaiter{&e->tasks(), e->clock().Realtime() + milliseconds / 1000.0};
}

}  // namespace engine
