#pragma once
// The engine's wait objects that a frame-stepped routine can yield. They are plain descriptions:
// one object may be yielded by many routines at once, each counting its own time.
#include <functional>

namespace engine {

// Resumes in the first frame whose game-time deltas since the yield add up to `seconds`.
struct WaitForSeconds {
  float seconds = 0.0f;
  explicit WaitForSeconds(float s) : seconds(s) {}
};

// As WaitForSeconds on unscaled time: goes on while the game is paused.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};

// Tested once per frame from the frame after the yield.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

// Physics steps once per frame, at its start, so this resumes in the next frame.
struct WaitForFixedUpdate {};

}  // namespace engine
