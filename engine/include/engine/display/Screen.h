#pragma once
// The current engine's screen (its Display), as game code reads it.
#include "engine/core/Rect.h"
#include "engine/display/Display.h"

namespace engine {

class Screen {
 public:
  static int width();   // pixels
  static int height();  // pixels
  static Rect safeArea();
  static ScreenOrientation orientation();
  static bool isMobilePlatform();
};

}  // namespace engine
