/*
 * Collects waiting coroutines and callbacks and runs them in batches. Next-frame posts and timers
 * wait in lists of their own: BeginFrame moves the former to the queue, and Drain adds the timers
 * that are due before it runs the queue. BeginFrame therefore has to come before the frame's
 * Drain.
 */
#include "timing/TaskQueue.h"

#include <algorithm>
#include <exception>

#include "core/LogException.h"
#include "timing/Clock.h"

namespace engine::detail {

void TaskQueue::Post(std::coroutine_handle<> h) {
  _queue.emplace_back([h] { h.resume(); });
}

void TaskQueue::Post(std::function<void()> fn) { _queue.push_back(std::move(fn)); }

void TaskQueue::PostNextFrame(std::coroutine_handle<> h) { _nextFrame.push_back(h); }

void TaskQueue::AddTimer(double deadline, std::coroutine_handle<> h) { _timers.push_back({deadline, h}); }

void TaskQueue::BeginFrame() {
  for (auto h : _nextFrame) Post(h);
  _nextFrame.clear();
}

void TaskQueue::Drain() {
  if (!_timers.empty()) {
    double now = _clock.Realtime();
    std::vector<Timer> due;
    std::erase_if(_timers, [&](const Timer& t) {
      if (t.deadline > now) return false;
      due.push_back(t);
      return true;
    });
    // Timers found late together resume by deadline; equal deadlines keep the order they were
    // added in.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.deadline < b.deadline; });
    for (auto& t : due) Post(t.handle);
  }
  // Posts made while draining run in the next frame.
  std::vector<std::function<void()>> batch;
  // Leaves _queue empty for new posts, which would otherwise invalidate the loop below.
  batch.swap(_queue);
  for (auto& fn : batch) {
    try {
      fn();
    } catch (...) {
      LogException("main-thread continuation", std::current_exception());
    }
  }
}

void TaskQueue::Shutdown() {
  _shuttingDown = true;
  _queue.clear();
  _nextFrame.clear();
  _timers.clear();
  // A fire-and-forget task mid-wait would leak: free its frame, with the tasks it awaits.
  while (!_ownerless.empty()) {
    void* address = *_ownerless.begin();
    // Removed before the destroy, and begin() is read afresh each round, since destructors in the
    // frame may change the set.
    _ownerless.erase(_ownerless.begin());
    std::coroutine_handle<>::from_address(address).destroy();
  }
}

}  // namespace engine::detail
