#pragma once
// Frame timing of the current engine. Game time is scaled by timeScale (0 while paused).

namespace engine {

class Time {
 public:
  static float deltaTime();          // this frame's duration times timeScale
  static float unscaledDeltaTime();  // this frame's duration
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();          // sum of deltaTime
  static float unscaledTime();  // sum of unscaledDeltaTime
  static unsigned long long frameCount();  // 1 in the first frame
  static double realtimeSinceStartup();    // the engine's clock, seconds
  // Longest frame the engine accepts; longer frames (a stall) count as this long.
  static float maximumDeltaTime();
};

}  // namespace engine
