#pragma once
// Frame timing of the current engine. Game time is scaled by timeScale (0 while paused).
// The clock sums in double, so time keeps advancing after days of play; the float readings are
// what game code compares against.

namespace engine {

class Time {
 public:
  static float deltaTime();          // this frame's duration (at most maximumDeltaTime) times timeScale
  static float unscaledDeltaTime();  // this frame's full duration
  static float timeScale();
  // A negative scale counts as 0; a non-finite one is refused with an error, keeping the old.
  static void SetTimeScale(float scale);
  static float time();                     // sum of deltaTime
  static float unscaledTime();             // sum of unscaledDeltaTime
  static unsigned long long frameCount();  // 1 in the first frame
  static double realtimeSinceStartup();    // the engine's clock, seconds
  // Longest frame that game time accepts; longer frames (a stall) count as this long.
  static float maximumDeltaTime();
};

}  // namespace engine
