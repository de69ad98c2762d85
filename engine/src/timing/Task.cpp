#include "engine/timing/Task.h"

#include "engine/Engine.h"

namespace engine {

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "NextFrame needs a running engine");
  e->PostNextFrame(h);
}

Task<> Delay(int milliseconds) {
  if (milliseconds <= 0) co_return;
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Delay needs a running engine");
  struct TimerAwaiter {
    Engine* engine;
    double deadline;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { engine->_timers.push_back({deadline, h}); }
    void await_resume() const noexcept {}
  };
  co_await TimerAwaiter{e, e->Realtime() + milliseconds / 1000.0};
}

}  // namespace engine
