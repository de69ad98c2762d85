#pragma once
// The main-thread queue of task continuations, the wall-clock timers of Delay, and the frames of
// tasks nobody awaits (freed if the engine goes down while they wait).
#include <coroutine>
#include <functional>
#include <unordered_set>
#include <vector>

namespace engine::detail {

class Clock;

class TaskQueue {
 public:
  explicit TaskQueue(const Clock& clock) : _clock(clock) {}

  // Runs in this frame's drain if posted before it, otherwise in the next frame's.
  void Post(std::coroutine_handle<> h);
  void Post(std::function<void()> fn);
  // Runs in the next frame's drain, wherever it is posted from.
  void PostNextFrame(std::coroutine_handle<> h);
  // Resumes `h` in the first drain at or after `deadline` on the engine's real-time clock.
  void AddTimer(double deadline, std::coroutine_handle<> h);

  // At the start of a frame: the next-frame posts join this frame's queue.
  void BeginFrame();
  void Drain();

  void RegisterOwnerless(std::coroutine_handle<> h) { _ownerless.insert(h.address()); }
  void UnregisterOwnerless(std::coroutine_handle<> h) { _ownerless.erase(h.address()); }
  bool shuttingDown() const { return _shuttingDown; }
  void BeginShutdown() { _shuttingDown = true; }
  // Drops every queued continuation and frees the frames still waiting.
  void Shutdown();

 private:
  struct Timer {
    double deadline;
    std::coroutine_handle<> handle;
  };
  const Clock& _clock;
  std::vector<std::function<void()>> _queue;
  std::vector<std::coroutine_handle<>> _nextFrame;
  std::vector<Timer> _timers;
  std::unordered_set<void*> _ownerless;
  bool _shuttingDown = false;
};

}  // namespace engine::detail
