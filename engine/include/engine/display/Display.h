#pragma once
// The screen of an engine: its size in pixels, the safe area and the orientation. The window
// backend reports the drawable size as it changes; headless, whoever assembles the engine sets it
// (tests resize it to simulate a rotation or a resized window).
#include <optional>

#include "engine/EngineSystem.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2Int.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Display final : public EngineSystem {
 public:
  // The reference portrait screen until the platform reports the real one.
  explicit Display(Vector2Int pixelSize = {1080, 1920});

  bool StepsIn(Phase) const override { return false; }
  void Step(Phase) override {}

  Vector2Int pixelSize() const { return _pixelSize; }
  int width() const { return _pixelSize.x; }
  int height() const { return _pixelSize.y; }
  // A new drawable size. A size with a zero or negative side (a minimised window) is no change:
  // the last real size stays, so nothing downstream divides by zero.
  void SetPixelSize(Vector2Int size);

  // The part of the screen not covered by notches or rounded corners, in pixels with y up: the
  // whole screen unless overridden (to simulate a notch on a desktop).
  Rect safeArea() const;
  void OverrideSafeArea(std::optional<Rect> area) { _safeAreaOverride = area; }

  // Portrait while the screen is at least as tall as it is wide, else LandscapeLeft, unless
  // overridden (a phone held upside down).
  ScreenOrientation orientation() const;
  void OverrideOrientation(std::optional<ScreenOrientation> value) { _orientationOverride = value; }

  // Whether the platform is a phone or tablet; false on a desktop unless set (tests, --safe-area
  // runs that play a phone).
  bool isMobilePlatform() const { return _isMobilePlatform; }
  void SetIsMobilePlatform(bool value) { _isMobilePlatform = value; }

 private:
  Vector2Int _pixelSize;
  std::optional<Rect> _safeAreaOverride;
  std::optional<ScreenOrientation> _orientationOverride;
  bool _isMobilePlatform = false;
};

}  // namespace engine
