#pragma once
// Asynchronous tasks on the main thread.
//
// Task<T> starts eagerly and runs up to its first suspension inside the call. Awaiting a task
// that has completed goes on at once; a task that completes later resumes its awaiter right
// there, in the same step. `co_await NextFrame()` posts the rest to the main-thread queue, which
// the engine drains once per frame, so it resumes in the next frame. Tasks have no owner: code
// that resumes after a wait checks its Ref before touching an object.
//
// FireAndForget is the form nobody awaits: its exceptions are logged, never rethrown.
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

namespace detail {
// Frames that run on their own (fire-and-forget, or a Task whose handle was dropped) are listed
// so that the engine can free them when it shuts down mid-wait.
void RegisterOwnerlessFrame(std::coroutine_handle<> h);
void UnregisterOwnerlessFrame(std::coroutine_handle<> h);
// True while no engine runs or the engine is shutting down: frames are freed, not detached.
bool FramesAreBeingFreed();
void LogTaskException(std::exception_ptr error);

struct TaskPromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool detached = false;

  std::suspend_never initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      auto& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.detached) {
        if (p.error) LogTaskException(p.error);
        UnregisterOwnerlessFrame(h);
        h.destroy();
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};
}  // namespace detail

template <typename T = void>
class Task;

namespace detail {
template <typename T>
struct TaskPromise : TaskPromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  template <typename U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};
template <>
struct TaskPromise<void> : TaskPromiseBase {
  Task<void> get_return_object();
  void return_void() noexcept {}
};
}  // namespace detail

template <typename T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  // Dropping an unfinished task lets it run on; it frees itself when it ends.
  ~Task() { Release(); }

  bool IsCompleted() const { return _h && _h.done(); }
  bool IsFaulted() const { return IsCompleted() && _h.promise().error; }
  // The result of a completed task; rethrows its error.
  decltype(auto) Result() const {
    ENGINE_ASSERT(IsCompleted(), "Result() of an unfinished task");
    auto& p = _h.promise();
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return *p.value;
  }

  bool await_ready() const noexcept { return !_h || _h.done(); }
  void await_suspend(std::coroutine_handle<> awaiter) noexcept { _h.promise().continuation = awaiter; }
  decltype(auto) await_resume() const {
    if (!_h) {
      if constexpr (std::is_void_v<T>) return;
      else ENGINE_ASSERT(false, "awaited an empty task");
    }
    auto& p = _h.promise();
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) return std::move(*p.value);
  }

 private:
  friend struct detail::TaskPromise<T>;
  explicit Task(Handle h) : _h(h) {}
  void Release() {
    if (!_h) return;
    if (_h.done() || detail::FramesAreBeingFreed()) {
      _h.destroy();
    } else {
      _h.promise().detached = true;
      detail::RegisterOwnerlessFrame(_h);
    }
    _h = {};
  }
  Handle _h;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>{std::coroutine_handle<TaskPromise<T>>::from_promise(*this)};
}
inline Task<void> TaskPromise<void>::get_return_object() {
  return Task<void>{std::coroutine_handle<TaskPromise<void>>::from_promise(*this)};
}
}  // namespace detail

// A coroutine nobody awaits. It starts at once; an exception that escapes it is logged.
struct FireAndForget {
  struct promise_type {
    promise_type() { detail::RegisterOwnerlessFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
    ~promise_type() { detail::UnregisterOwnerlessFrame(std::coroutine_handle<promise_type>::from_promise(*this)); }
    FireAndForget get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { detail::LogTaskException(std::current_exception()); }
  };
};

// Resumes the awaiting coroutine in the next frame's drain of the main-thread queue.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Completes after `milliseconds` on the engine's wall clock (not game time; ignores pausing).
// Zero or less completes without waiting. The continuation runs on the main thread.
Task<> Delay(int milliseconds);

}  // namespace engine
