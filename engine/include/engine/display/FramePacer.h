#pragma once
// Paces a main loop to a target frame rate: frames start on a fixed grid of 1/rate seconds, so
// short and long frames average out. After a stall longer than one period the grid restarts from
// now instead of rushing frames to catch up.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // When the next frame should start, given that the frame just finished and it is now `now`;
  // `now` itself when the rate is 0 or less (no cap). The loop sleeps until the returned time.
  Clock::time_point NextFrameStart(Clock::time_point now, int targetFrameRate);

 private:
  Clock::time_point _next{};
  bool _started = false;
};

}  // namespace engine
