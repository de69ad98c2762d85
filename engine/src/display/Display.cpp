/*
 * Holds the pixel size of the display and derives the safe area and orientation from it unless an
 * override is set.
 */
#include "engine/display/Display.h"

namespace engine {

Display::Display(Vector2Int pixelSize)
    : _pixelSize(pixelSize.x > 0 && pixelSize.y > 0 ? pixelSize : Vector2Int{1080, 1920}) {}

// A size that is not positive on both axes is ignored and the old one stays.
void Display::SetPixelSize(Vector2Int size) {
  if (size.x <= 0 || size.y <= 0) return;
  _pixelSize = size;
}

Rect Display::safeArea() const {
  if (_safeAreaOverride) return *_safeAreaOverride;
  return {0.0f, 0.0f, static_cast<float>(_pixelSize.x), static_cast<float>(_pixelSize.y)};
}

ScreenOrientation Display::orientation() const {
  if (_orientationOverride) return *_orientationOverride;
  // A square display counts as portrait.
  return _pixelSize.y >= _pixelSize.x ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

}  // namespace engine
