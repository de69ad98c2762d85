#pragma once
// The current engine's input (its InputSystem), as game code reads it during a frame.
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);  // 0 <= index < touchCount()
  static const std::vector<Touch>& touches();
  static Vector2 mousePosition();  // pixels, y up
  // Where the pointer is, pixels with y up: the first touch's position while a finger is down
  // (on a phone the mouse position follows it), the mouse's otherwise.
  static Vector2 pointerPosition();
  // button 0 is the left button.
  static bool GetMouseButton(int button);
  // Whether the pointer of a finger id is over a UI element (the UI toolkit's answer).
  static bool IsPointerOverUI(int pointerId);
};

}  // namespace engine
