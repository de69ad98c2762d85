#pragma once
// Factories of frame-stepped routines: waits on game time, unscaled time, frames or conditions,
// with progress reports and follow-up actions. A factory only builds the routine; the component
// that starts it owns it. Arguments are taken by value: a routine is lazy and outlives the call.
//
// Tests come before the first yield (a zero wait or a met condition costs no frame), except in
// DoForSeconds and WaitIncrease. After each yield the frame's delta is added, then tested.
#include <functional>

#include "engine/timing/Routine.h"
#include "engine/timing/YieldInstruction.h"

namespace Quillmere::QMHelpers::Methods {

class CoroutineHelper {
 public:
  using Action = std::function<void()>;
  using TimeReport = std::function<void(float)>;
  using Condition = std::function<bool()>;
  using IntValue = std::function<int()>;

  static engine::Routine WaitForSeconds(float seconds);
  // Ends early in the first step in which condition() is false; a missing condition never does.
  static engine::Routine WaitForSeconds(float seconds, Condition condition);
  // Reports 0 first, each step's sum, and exactly `seconds` last.
  static engine::Routine WaitForSeconds(float seconds, TimeReport elapsedTime);
  static engine::Routine WaitForSeconds(float seconds, TimeReport elapsedTime, Condition condition);
  static engine::Routine WaitForUnscaledSeconds(float seconds);
  static engine::Routine WaitUntil(Condition condition);
  static engine::Routine WaitUntil(Condition condition, TimeReport elapsedTime);
  static engine::Routine WaitWhile(Condition condition);
  static engine::Routine WaitWhile(Condition condition, TimeReport elapsedTime);
  // Ends in the first later step whose value exceeds the value read one step before.
  static engine::Routine WaitIncrease(IntValue value);
  static engine::Routine DoAfterFrames(int frames, Action action);
  static engine::Routine DoAfterSeconds(float seconds, Action action);
  // Always at least one frame: reports 0, each further sum, and exactly `seconds` last.
  static engine::Routine DoForSeconds(float seconds, TimeReport function);
  static engine::Routine After(engine::Routine routine, Action action);
  static engine::Routine WaitForSeconds(engine::Routine routine, float seconds);
  static engine::Routine WaitUntil(engine::Routine routine, Condition condition);
  static engine::Routine WaitWhile(engine::Routine routine, Condition condition);

  // Shared wait objects a routine may yield instead of building one each time. Const: every
  // routine of the process yields the same object, and a wait keeps its elapsed time in the
  // yielding routine, so the object is only ever read.
  static const engine::WaitForSeconds WaitFor50MilliSeconds;
  static const engine::WaitForSeconds WaitFor100MilliSeconds;
  static const engine::WaitForSeconds WaitFor200MilliSeconds;
  static const engine::WaitForSeconds WaitFor300MilliSeconds;
  static const engine::WaitForSeconds WaitFor400MilliSeconds;
  static const engine::WaitForSeconds WaitFor500MilliSeconds;
  static const engine::WaitForSeconds WaitFor600MilliSeconds;
  static const engine::WaitForSeconds WaitFor700MilliSeconds;
  static const engine::WaitForSeconds WaitFor800MilliSeconds;
  static const engine::WaitForSeconds WaitFor900MilliSeconds;
  static const engine::WaitForSeconds WaitFor1Second;
  static const engine::WaitForFixedUpdate WaitForFixedStep;
};

}  // namespace Quillmere::QMHelpers::Methods
