#pragma once
// The engine's clock: frame durations, game and unscaled time, the frame counter and real time.
//
// Sums are kept in double so game time keeps advancing after days of play; the float values the
// game reads are taken from them. A frame longer than maximumDeltaTime (a stall) counts as that
// long in game time only: unscaled time is always the frame's full duration.
#include <chrono>

#include "engine/Engine.h"

namespace engine::detail {

class Clock {
 public:
  explicit Clock(const EngineConfig& config);

  // Starts a frame of `unscaledDelta` seconds; a non-finite or negative duration counts as 0.
  void Advance(float unscaledDelta);

  float deltaTime() const { return _deltaTime; }
  float unscaledDeltaTime() const { return _unscaledDeltaTime; }
  float timeScale() const { return _timeScale; }
  // A negative scale counts as 0; a non-finite one is refused with an error.
  void SetTimeScale(float scale);
  double time() const { return _time; }
  double unscaledTime() const { return _unscaledTime; }
  unsigned long long frameCount() const { return _frameCount; }
  double Realtime() const;
  float maximumDeltaTime() const { return _maximumDeltaTime; }

 private:
  bool _manual;
  float _maximumDeltaTime;
  float _deltaTime = 0, _unscaledDeltaTime = 0, _timeScale = 1;
  double _time = 0, _unscaledTime = 0, _manualRealtime = 0;
  unsigned long long _frameCount = 0;
  std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace engine::detail
