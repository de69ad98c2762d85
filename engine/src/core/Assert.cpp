#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

AssertHandler& Handler() {
  static AssertHandler handler;
  return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

void AssertFailed(const std::string& message) {
  if (auto& handler = Handler()) handler(message);
  // A handler that returns would let the faulty call go on: stop here either way.
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

}  // namespace engine
