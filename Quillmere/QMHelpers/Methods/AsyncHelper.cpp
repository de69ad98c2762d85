#include "Quillmere/QMHelpers/Methods/AsyncHelper.h"

#include <climits>
#include <cmath>

#include "engine/timing/Time.h"

namespace Quillmere::QMHelpers::Methods {

using engine::NextFrame;
using engine::Task;
using engine::Time;

engine::CancellationToken AsyncHelper::RefreshToken(std::shared_ptr<engine::CancellationTokenSource>& tokenSource) {
  if (tokenSource) {
    tokenSource->Cancel();
    tokenSource->Dispose();
  }
  tokenSource = std::make_shared<engine::CancellationTokenSource>();
  return tokenSource->Token();
}

Task<> AsyncHelper::DelayForSeconds(float seconds) {
  // Negative or NaN times wait nothing; huge ones stop at the largest delay an int holds.
  double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
  int milliseconds = !(ms > 0.0) ? 0 : (ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms));
  co_await engine::Delay(milliseconds);
}

Task<> AsyncHelper::WaitForSeconds(float seconds, Condition workCondition) {
  // Summed up, not counted down from `seconds`: in float, 0.2 less twelve deltas of 1/60 s stays
  // above 0 although the twelve deltas add up to 0.2, which cost a frame. Summing ends in the
  // frame whose deltas reach the time, as every other game-time wait does.
  float elapsed = 0.0f;
  do {
    co_await NextFrame();
    elapsed += Time::deltaTime();
  } while (elapsed < seconds && (!workCondition || workCondition()));
}

Task<> AsyncHelper::WaitFrame(int count) {
  auto end = static_cast<long long>(Time::frameCount()) + count;
  while (static_cast<long long>(Time::frameCount()) < end) co_await NextFrame();
}

Task<> AsyncHelper::DoForSeconds(float seconds, TimeReport function, Condition workCondition) {
  float t = 0.0f;
  do {
    if (function) function(t);
    co_await NextFrame();
    t += Time::deltaTime();
  } while (t < seconds && (!workCondition || workCondition()));
  if (function) function(seconds);
}

Task<> AsyncHelper::WaitUntil(Condition condition) {
  while (!condition()) co_await NextFrame();
}

Task<> AsyncHelper::WaitWhile(Condition condition) {
  while (condition()) co_await NextFrame();
}

}  // namespace Quillmere::QMHelpers::Methods
