#pragma once
// For the backends of Network: the result of one asynchronous operation. The backend keeps a
// shared_ptr and calls Succeed or Fail once (later calls are ignored), on the main thread; a
// coroutine awaiting Wait() resumes in the engine's drain of the main-thread queue, this frame's
// when the result came before it. A waiter whose frame is freed first is forgotten, never resumed.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "engine/Engine.h"

namespace engine {

template <typename T>
class NetCompletion : public std::enable_shared_from_this<NetCompletion<T>> {
 public:
  explicit NetCompletion(Engine& engine) : _engine(engine) {}
  NetCompletion(const NetCompletion&) = delete;
  NetCompletion& operator=(const NetCompletion&) = delete;

  bool done() const { return _done; }
  void Succeed(T value) {
    if (_done) return;
    _value.emplace(std::move(value));
    Finish();
  }
  void Fail(std::exception_ptr error) {
    if (_done) return;
    _error = std::move(error);
    Finish();
  }

  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<NetCompletion> c) : _c(std::move(c)) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter() {
      if (_c) _c->_waiter = {};  // the awaiting frame went while suspended
    }
    bool await_ready() const noexcept { return _c->_done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { _c->_waiter = h; }
    T await_resume() {
      _c->_waiter = {};
      if (_c->_error) std::rethrow_exception(_c->_error);
      return std::move(*_c->_value);
    }

   private:
    std::shared_ptr<NetCompletion> _c;
  };
  Awaiter Wait() { return Awaiter(this->shared_from_this()); }

 private:
  void Finish() {
    _done = true;
    if (!_waiter) return;
    _engine.Post([weak = this->weak_from_this()] {
      auto self = weak.lock();
      if (!self) return;
      if (auto h = std::exchange(self->_waiter, {})) h.resume();
    });
  }

  Engine& _engine;
  bool _done = false;
  std::optional<T> _value;
  std::exception_ptr _error;
  std::coroutine_handle<> _waiter;
};

}  // namespace engine
