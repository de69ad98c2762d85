#pragma once
// Frame-stepped routines: C++20 coroutines owned by the Behaviour that starts them.
//
//   Routine Blink(Ref<Sprite> s) {
//     for (;;) { s->Toggle(); co_yield WaitForSeconds(0.5f); }
//   }
//
// A routine is lazy: its factory returns it unstarted and StartCoroutine runs its first step.
// It yields nullptr (next frame), an engine wait object, or another Routine (run nested; this
// one resumes right after the nested one ends, in the same frame).
#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "engine/timing/YieldInstruction.h"

namespace engine {

struct NotSupportedError : std::logic_error {
  using std::logic_error::logic_error;
};

class Routine;
class Behaviour;

namespace detail {

struct NextFrameWait {};
struct SecondsWait {
  float seconds;
  bool unscaled;
  float elapsed = 0.0f;
};
struct PredicateWait {
  std::function<bool()> predicate;
  bool resumeWhen;  // resume when predicate() == resumeWhen
};
using RoutineWait = std::variant<NextFrameWait, SecondsWait, PredicateWait>;

struct CoroutineState;
class RoutineScheduler;

}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineWait wait;
    std::unique_ptr<Routine> nested;  // set by yielding a routine, taken by the scheduler
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t) {
      wait = detail::NextFrameWait{};
      return {};
    }
    std::suspend_always yield_value(Routine&& routine);
    std::suspend_always yield_value(const WaitForSeconds& w) {
      wait = detail::SecondsWait{w.seconds, false};
      return {};
    }
    std::suspend_always yield_value(const WaitForSecondsRealtime& w) {
      wait = detail::SecondsWait{w.seconds, true};
      return {};
    }
    std::suspend_always yield_value(const WaitUntil& w) {
      wait = detail::PredicateWait{w.predicate, true};
      return {};
    }
    std::suspend_always yield_value(const WaitWhile& w) {
      wait = detail::PredicateWait{w.predicate, false};
      return {};
    }
    std::suspend_always yield_value(const WaitForFixedUpdate&) {
      wait = detail::NextFrameWait{};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Release();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Release(); }

  explicit operator bool() const { return static_cast<bool>(_handle); }
  bool done() const { return !_handle || _handle.done(); }
  // A routine runs once.
  [[noreturn]] void Reset() { throw NotSupportedError("a routine cannot be restarted"); }
  // Disposing a routine does nothing; its frame goes with the Routine object.
  void Dispose() {}

 private:
  friend struct detail::CoroutineState;
  friend class detail::RoutineScheduler;
  explicit Routine(Handle h) : _handle(h) {}
  void Release() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine&& routine) {
  // An empty routine stands for "no routine": it costs one frame.
  if (routine) nested = std::make_unique<Routine>(std::move(routine));
  else wait = detail::NextFrameWait{};
  return {};
}

// Handle of a started routine, for StopCoroutine.
class Coroutine {
 public:
  Coroutine() = default;
  bool running() const;

 private:
  friend class Behaviour;
  friend class detail::RoutineScheduler;
  explicit Coroutine(std::weak_ptr<detail::CoroutineState> s) : _state(std::move(s)) {}
  std::weak_ptr<detail::CoroutineState> _state;
};

namespace detail {

// A started routine with the stack of routines it is running nested.
struct CoroutineState {
  Behaviour* owner = nullptr;
  std::vector<Routine> stack;
  bool running = false;   // inside a step
  bool finished = false;  // ended, stopped or failed
  unsigned long long lastStepFrame = 0;
};

}  // namespace detail

}  // namespace engine
