/*
 * Builds waits as coroutines that add up frame deltas or poll a callback, giving up control with a
 * null yield until the next step. Elapsed sums and polled values live in the routine's own frame,
 * so several waits can run side by side without sharing state. The overloads that take a Routine
 * yield it first and start their own wait or action after it, which chains steps in sequence.
 */
#include "Quillmere/QMHelpers/Methods/CoroutineHelper.h"

#include "engine/timing/Time.h"

namespace Quillmere::QMHelpers::Methods {

using engine::Routine;
using engine::Time;

const engine::WaitForSeconds CoroutineHelper::WaitFor50MilliSeconds{0.05f};
const engine::WaitForSeconds CoroutineHelper::WaitFor100MilliSeconds{0.1f};
const engine::WaitForSeconds CoroutineHelper::WaitFor200MilliSeconds{0.2f};
const engine::WaitForSeconds CoroutineHelper::WaitFor300MilliSeconds{0.3f};
const engine::WaitForSeconds CoroutineHelper::WaitFor400MilliSeconds{0.4f};
const engine::WaitForSeconds CoroutineHelper::WaitFor500MilliSeconds{0.5f};
const engine::WaitForSeconds CoroutineHelper::WaitFor600MilliSeconds{0.6f};
const engine::WaitForSeconds CoroutineHelper::WaitFor700MilliSeconds{0.7f};
const engine::WaitForSeconds CoroutineHelper::WaitFor800MilliSeconds{0.8f};
const engine::WaitForSeconds CoroutineHelper::WaitFor900MilliSeconds{0.9f};
const engine::WaitForSeconds CoroutineHelper::WaitFor1Second{1.0f};
const engine::WaitForFixedUpdate CoroutineHelper::WaitForFixedStep{};

namespace {

// Skips an unset callback, since calling an empty std::function throws std::bad_function_call.
void Report(const CoroutineHelper::TimeReport& report, float t) {
  if (report) report(t);
}

void Run(const CoroutineHelper::Action& action) {
  if (action) action();
}

}  // namespace

Routine CoroutineHelper::WaitForSeconds(float seconds) {
  float t = 0.0f;
  while (t < seconds) {
    co_yield nullptr;
    t += Time::deltaTime();
  }
}

Routine CoroutineHelper::WaitForSeconds(float seconds, Condition condition) {
  float t = 0.0f;
  // Time is tested first, so condition() is not called again once the time is up.
  while (t < seconds && (!condition || condition())) {
    co_yield nullptr;
    t += Time::deltaTime();
  }
}

Routine CoroutineHelper::WaitForSeconds(float seconds, TimeReport elapsedTime) {
  float t = 0.0f;
  while (t < seconds) {
    Report(elapsedTime, t);
    co_yield nullptr;
    t += Time::deltaTime();
  }
  // The last sum usually overshoots: with seconds 1 and steps of 0.4 the reports are 0, 0.4, 0.8
  // and then 1, not 1.2.
  Report(elapsedTime, seconds);
}

Routine CoroutineHelper::WaitForSeconds(float seconds, TimeReport elapsedTime, Condition condition) {
  float t = 0.0f;
  while (t < seconds && (!condition || condition())) {
    Report(elapsedTime, t);
    co_yield nullptr;
    t += Time::deltaTime();
  }
  Report(elapsedTime, seconds);
}

Routine CoroutineHelper::WaitForUnscaledSeconds(float seconds) {
  float t = 0.0f;
  while (t < seconds) {
    co_yield nullptr;
    t += Time::unscaledDeltaTime();
  }
}

// The condition must be set here; unlike in the timed waits, an empty one is called and throws.
Routine CoroutineHelper::WaitUntil(Condition condition) {
  while (!condition()) co_yield nullptr;
}

Routine CoroutineHelper::WaitUntil(Condition condition, TimeReport elapsedTime) {
  float t = 0.0f;
  while (!condition()) {
    co_yield nullptr;
    t += Time::deltaTime();
  }
  // One report at the end, with the summed deltas; 0 if the condition held at the first test.
  Report(elapsedTime, t);
}

Routine CoroutineHelper::WaitWhile(Condition condition) {
  while (condition()) co_yield nullptr;
}

Routine CoroutineHelper::WaitWhile(Condition condition, TimeReport elapsedTime) {
  float t = 0.0f;
  while (condition()) {
    co_yield nullptr;
    t += Time::deltaTime();
  }
  Report(elapsedTime, t);
}

Routine CoroutineHelper::WaitIncrease(IntValue value) {
  int v = value();
  co_yield nullptr;
  for (;;) {
    // The baseline moves with every step, so a drop lowers it: readings 5, 5, 3, 4 end the wait at
    // 4, although 4 is below the first reading.
    int previous = v;
    v = value();
    if (v > previous) co_return;
    co_yield nullptr;
  }
}

Routine CoroutineHelper::DoAfterFrames(int frames, Action action) {
  // With zero or negative frames the loop is skipped and the action runs in the routine's first
  // step.
  for (int i = 0; i < frames; ++i) co_yield nullptr;
  Run(action);
}

Routine CoroutineHelper::DoAfterSeconds(float seconds, Action action) {
  co_yield WaitForSeconds(seconds);
  Run(action);
}

Routine CoroutineHelper::DoForSeconds(float seconds, TimeReport function) {
  float t = 0.0f;
  // Tested after the yield, so even seconds 0 reports 0, waits a frame and reports 0 again.
  do {
    Report(function, t);
    co_yield nullptr;
    t += Time::deltaTime();
  } while (t < seconds);
  Report(function, seconds);
}

Routine CoroutineHelper::After(Routine routine, Action action) {
  co_yield std::move(routine);
  Run(action);
}

Routine CoroutineHelper::WaitForSeconds(Routine routine, float seconds) {
  co_yield std::move(routine);
  // Built only now, so the seconds count from the end of the first routine.
  co_yield WaitForSeconds(seconds);
}

Routine CoroutineHelper::WaitUntil(Routine routine, Condition condition) {
  co_yield std::move(routine);
  // The condition is first tested after the routine has ended, so being true earlier does not
  // count.
  co_yield WaitUntil(std::move(condition));
}

Routine CoroutineHelper::WaitWhile(Routine routine, Condition condition) {
  co_yield std::move(routine);
  co_yield WaitWhile(std::move(condition));
}

}  // namespace Quillmere::QMHelpers::Methods
