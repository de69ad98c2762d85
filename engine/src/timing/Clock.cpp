#include "timing/Clock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

Clock::Clock(const EngineConfig& config)
    : _manual(config.manualClock),
      _maximumDeltaTime(std::isfinite(config.maximumDeltaTime) && config.maximumDeltaTime > 0 ? config.maximumDeltaTime
                                                                                              : 1.0f / 3.0f) {}

void Clock::Advance(float unscaledDelta) {
  // One bad frame must not poison the sums for good.
  float dt = std::isfinite(unscaledDelta) && unscaledDelta > 0.0f ? unscaledDelta : 0.0f;
  _unscaledDeltaTime = dt;
  // The cap comes before the scale: a 1 s frame with a maximum of 0.25 and a scale of 2 gives 0.5.
  _deltaTime = std::min(dt, _maximumDeltaTime) * _timeScale;
  _time += _deltaTime;
  _unscaledTime += dt;
  _manualRealtime += dt;
  _frameCount += 1;
}

void Clock::SetTimeScale(float scale) {
  if (!std::isfinite(scale)) {
    Log::Error("Time.timeScale cannot be " + std::to_string(scale) + "; it stays " + std::to_string(_timeScale));
    return;
  }
  _timeScale = scale < 0.0f ? 0.0f : scale;
}

double Clock::Realtime() const {
  if (_manual) return _manualRealtime;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

}  // namespace engine::detail
