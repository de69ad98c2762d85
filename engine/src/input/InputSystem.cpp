/*
 * Turns queued finger and mouse events into one touch state per frame. The Queue methods only
 * append; Step first ages the fingers of the previous frame, then applies the queue in arrival
 * order, then rebuilds _touches from _fingers. With mouseActsAsTouch set, the mouse drives finger
 * 0 through the same path.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

void InputSystem::QueueFingerDown(int fingerId, Vector2 position) {
  _queue.push_back({Kind::Down, fingerId, position, true});
}
void InputSystem::QueueFingerMove(int fingerId, Vector2 position) {
  _queue.push_back({Kind::Move, fingerId, position, true});
}
void InputSystem::QueueFingerUp(int fingerId, Vector2 position) {
  _queue.push_back({Kind::Up, fingerId, position, false});
}
void InputSystem::QueueFingerCancel(int fingerId) { _queue.push_back({Kind::Cancel, fingerId, {}, false}); }
void InputSystem::QueueMouseMove(Vector2 position) { _queue.push_back({Kind::MouseMove, 0, position, false}); }
void InputSystem::QueueMouseButton(bool down) { _queue.push_back({Kind::MouseButton, 0, {}, down}); }

// Ended and canceled fingers stay in _fingers until the next Step but are skipped here, so a new
// down with the same id starts a fresh finger. The pointer is good only until _fingers changes.
InputSystem::Finger* InputSystem::FindFinger(int fingerId) {
  for (auto& f : _fingers)
    if (f.touch.fingerId == fingerId && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled)
      return &f;
  return nullptr;
}

void InputSystem::Step(Phase) {
  // Fingers that lifted last frame are gone; the rest start the frame standing still.
  std::erase_if(_fingers, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (auto& f : _fingers) {
    f.lastFramePosition = f.touch.position;
    // An end that Apply held back comes out here: down and up within one Step show Began in this
    // frame and Ended in the next.
    if (f.endPending || f.cancelPending) {
      f.touch.phase = f.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
      f.endPending = f.cancelPending = false;
    } else {
      f.touch.phase = TouchPhase::Stationary;
    }
  }
  std::vector<Event> events;
  events.swap(_queue);
  for (const Event& e : events) Apply(e);
  _touches.clear();
  for (auto& f : _fingers) {
    // Measured from the start of the frame, so several moves add up: from x 10, moves to 14 and 19
    // give a delta of 9.
    f.touch.deltaPosition = f.touch.position - f.lastFramePosition;
    _touches.push_back(f.touch);
  }
}

void InputSystem::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::MouseMove:
      _mousePosition = e.position;
      if (mouseActsAsTouch && _mouseDown) Apply({Kind::Move, 0, e.position, true});
      return;
    case Kind::MouseButton:
      if (e.down == _mouseDown) return;
      _mouseDown = e.down;
      if (mouseActsAsTouch) Apply({e.down ? Kind::Down : Kind::Up, 0, _mousePosition, e.down});
      return;
    case Kind::Down: {
      if (FindFinger(e.fingerId)) {  // a second down without an up: a move
        Apply({Kind::Move, e.fingerId, e.position, true});
        return;
      }
      Finger f;
      f.touch = {e.fingerId, e.position, {}, TouchPhase::Began};
      f.lastFramePosition = e.position;
      _fingers.push_back(f);
      return;
    }
    case Kind::Move: {
      Finger* f = FindFinger(e.fingerId);
      if (!f) return;
      f->touch.position = e.position;
      // A finger that began in this frame keeps Began even if it moves; the movement still shows
      // in deltaPosition.
      if (f->touch.phase == TouchPhase::Stationary) f->touch.phase = TouchPhase::Moved;
      return;
    }
    case Kind::Up:
    case Kind::Cancel: {
      Finger* f = FindFinger(e.fingerId);
      if (!f) return;
      bool cancel = e.kind == Kind::Cancel;
      // A cancel event carries no position, so the last known one stays.
      if (!cancel) f->touch.position = e.position;
      // A finger is seen Began for at least one frame.
      if (f->touch.phase == TouchPhase::Began) {
        (cancel ? f->cancelPending : f->endPending) = true;
        return;
      }
      f->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      return;
    }
  }
}

}  // namespace engine
