/*
 * Spaces frame starts one period apart by advancing the previous start; a rate of zero or less
 * turns pacing off.
 */
#include "engine/display/FramePacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point now, int targetFrameRate) {
  if (targetFrameRate <= 0) {
    _started = false;
    return now;
  }
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  // A first frame, or one more than a period late, restarts the schedule instead of catching up in
  // a burst.
  if (!_started || now - _next > period) {
    _started = true;
    _next = now + period;
    return _next;
  }
  _next += period;
  if (_next < now) _next = now;
  return _next;
}

}  // namespace engine
