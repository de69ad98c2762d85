#pragma once
// One finger on the screen in the current frame.
#include "engine/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;       // stable while the finger is down; the mouse is finger 0
  Vector2 position;       // pixels from the screen's lower-left corner, y up
  Vector2 deltaPosition;  // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
