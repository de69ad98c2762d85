#pragma once
// Waits for asynchronous methods, stepped once per frame on the main thread by awaiting the next
// frame. They have no owner and no cancellation: a wait goes on until its own test ends it, so a
// condition that reads an object should capture a Ref and treat a dead one as done, and the code
// after the await checks its object before touching it.
//
// GCC 12 destroys the temporaries of a co_await expression twice, so a condition with captures
// (a Ref, say) must not be built inside it: make the wait first, then await it.
//   engine::Task<> ready = AsyncHelper::WaitUntil([self] { return !self || self->IsReady(); });
//   co_await ready;
#include <functional>
#include <memory>

#include "engine/timing/CancellationTokenSource.h"
#include "engine/timing/Task.h"

namespace Quillmere::QMHelpers::Methods {

class AsyncHelper {
 public:
  using Condition = std::function<bool()>;
  using TimeReport = std::function<void(float)>;

  // Cancels and disposes the held source, if any, then stores a new one and returns its token.
  static engine::CancellationToken RefreshToken(std::shared_ptr<engine::CancellationTokenSource>& tokenSource);
  // Wall-clock delay of seconds x 1000 ms, truncated; ignores the time scale.
  static engine::Task<> DelayForSeconds(float seconds);
  // Yields first, so it always takes at least one frame; then sums game time until it reaches
  // `seconds`, asking workCondition only while time remains.
  static engine::Task<> WaitForSeconds(float seconds, Condition workCondition = nullptr);
  static engine::Task<> WaitFrame(int count);
  static engine::Task<> DoForSeconds(float seconds, TimeReport function, Condition workCondition = nullptr);
  // Complete at once when already satisfied.
  static engine::Task<> WaitUntil(Condition condition);
  static engine::Task<> WaitWhile(Condition condition);
};

}  // namespace Quillmere::QMHelpers::Methods
