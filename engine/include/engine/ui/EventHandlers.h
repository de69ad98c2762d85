#pragma once
// The pointer events of the UI: what the EventSystem tells a component, and the interfaces a
// component implements to hear it. An event goes to the nearest object, from the element under the
// pointer up through its parents, that has an enabled component implementing the event's
// interface; every such component of that object hears it.
//
// A press goes to the element under the finger when it goes down; a click comes on release over
// the same element only. A drag begins once the finger has moved the event system's threshold from
// where it went down; it goes to the drag handler found under the press, and ends on release
// wherever the finger is. A drag taken by another object than the press ends the press without a
// click.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;             // the finger id (the mouse is finger 0)
  Vector2 position;              // screen pixels, y up
  Vector2 delta;                 // pixels moved since the last frame
  Vector2 pressPosition;         // where the finger went down
  Vector3 worldPosition;         // `position` in the world, through the main camera
  Ref<GameObject> pointerEnter;  // the topmost raycast target under the finger now
  Ref<GameObject> pointerPress;  // what took the press; none once a drag elsewhere cancelled it
  Ref<GameObject> pointerDrag;   // what takes the drag
  bool dragging = false;
  bool eligibleForClick = false;
};

class PointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;

 protected:
  ~PointerDownHandler() = default;
};

class PointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;

 protected:
  ~PointerUpHandler() = default;
};

class PointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;

 protected:
  ~PointerClickHandler() = default;
};

class BeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;

 protected:
  ~BeginDragHandler() = default;
};

class DragHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;

 protected:
  ~DragHandler() = default;
};

class EndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;

 protected:
  ~EndDragHandler() = default;
};

}  // namespace engine
