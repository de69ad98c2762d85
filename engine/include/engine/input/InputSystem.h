#pragma once
// Touch and pointer input of an engine. The platform backend (SDL events) or a test queues raw
// events as they come; the input phase at the start of each frame turns them into that frame's
// touches, so every component sees the same list during the frame.
//
// Touches are listed in the order their fingers went down. A finger is Began in its first frame
// (also when it went down and up between two frames: it is Ended in the next), Moved in a frame
// in which it moved, Stationary otherwise, and Ended or Canceled in the frame it lifts: listed
// for that last frame, gone in the next. On a desktop the mouse acts as finger 0 while its left
// button is down.
#include <functional>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem final : public EngineSystem {
 public:
  bool StepsIn(Phase phase) const override { return phase == Phase::Input; }
  void Step(Phase phase) override;

  // Raw events, pixels with y up, applied in order at the next input phase.
  void QueueFingerDown(int fingerId, Vector2 position);
  void QueueFingerMove(int fingerId, Vector2 position);
  void QueueFingerUp(int fingerId, Vector2 position);
  void QueueFingerCancel(int fingerId);
  // The mouse: its position always; with the left button down it is also finger 0 (while
  // mouseActsAsTouch).
  void QueueMouseMove(Vector2 position);
  void QueueMouseButton(bool down);
  bool mouseActsAsTouch = true;

  const std::vector<Touch>& touches() const { return _touches; }
  Vector2 mousePosition() const { return _mousePosition; }
  // The first touch's position while a finger is down, the mouse's otherwise.
  Vector2 pointerPosition() const { return _touches.empty() ? _mousePosition : _touches.front().position; }
  bool mouseButton() const { return _mouseDown; }

  // Whether the pointer of `pointerId` (a finger id) is over a UI element; the UI toolkit
  // installs the answer. Without one nothing is UI.
  void SetPointerOverUI(std::function<bool(int pointerId)> test) { _pointerOverUI = std::move(test); }
  bool IsPointerOverUI(int pointerId) const { return _pointerOverUI && _pointerOverUI(pointerId); }

 private:
  enum class Kind { Down, Move, Up, Cancel, MouseMove, MouseButton };
  struct Event {
    Kind kind;
    int fingerId;
    Vector2 position;
    bool down;
  };
  struct Finger {
    Touch touch;
    Vector2 lastFramePosition;
    bool endPending = false;  // lifted in the frame it began: ends in the next
    bool cancelPending = false;
  };
  Finger* FindFinger(int fingerId);
  void Apply(const Event& e);

  std::vector<Event> _queue;
  std::vector<Finger> _fingers;
  std::vector<Touch> _touches;
  Vector2 _mousePosition;
  bool _mouseDown = false;
  std::function<bool(int)> _pointerOverUI;
};

}  // namespace engine
