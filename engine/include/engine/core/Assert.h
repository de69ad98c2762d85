#pragma once
// Programmer errors (a dead Ref dereferenced, an API misused) go through one replaceable handler.
// The default handler prints and aborts; tests install one that throws AssertionFailure.
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

struct AssertionFailure : std::logic_error {
  using std::logic_error::logic_error;
};

using AssertHandler = std::function<void(const std::string& message)>;

// Returns the previous handler. An empty handler restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const std::string& message);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                    \
  do {                                                                              \
    if (!(cond)) ::engine::AssertFailed(std::string("assertion failed: ") + (msg)); \
  } while (0)
