#pragma once
// Logs an exception caught at the edge of an engine call into game code, so none crosses a frame.
#include <exception>
#include <string>

namespace engine::detail {

void LogException(const std::string& where, std::exception_ptr error);

// Runs one engine call into game code (`step` of `target`); an exception is logged and goes no
// further. The message is built only when something was thrown.
template <typename Target, typename F>
void Guarded(const Target* target, const char* step, F&& f) {
  try {
    f();
  } catch (...) {
    LogException(std::string(step) + " of " + target->name(), std::current_exception());
  }
}

}  // namespace engine::detail
