#pragma once
// Runs a task of the Network's interface to its end and keeps how it ended, for the tests to read
// between frames.
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/net/OperationCanceledError.h"
#include "engine/net/SocketError.h"
#include "engine/timing/Task.h"

namespace testing_support {

template <typename T>
struct NetOutcome {
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;

  // "ok", "canceled", or the socket error's code ("TimedOut").
  std::string Kind() const {
    if (!done) return "pending";
    if (!error) return "ok";
    try {
      std::rethrow_exception(error);
    } catch (const engine::SocketError& e) {
      return engine::ToString(e.code());
    } catch (const engine::OperationCanceledError&) {
      return "canceled";
    } catch (const std::exception& e) {
      return std::string("other: ") + e.what();
    }
  }
  std::string Text() const {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

template <typename T>
engine::FireAndForget Capture(engine::Task<T> task, NetOutcome<T>& out) {
  try {
    out.value = co_await task;
  } catch (...) {
    out.error = std::current_exception();
  }
  out.done = true;
}

inline engine::FireAndForget Capture(engine::Task<> task, NetOutcome<std::monostate>& out) {
  try {
    co_await task;
    out.value.emplace();
  } catch (...) {
    out.error = std::current_exception();
  }
  out.done = true;
}

}  // namespace testing_support
