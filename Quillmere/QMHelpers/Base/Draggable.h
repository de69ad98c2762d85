#pragma once
// Base of a world object that the player drags with a finger or the mouse: the event system hands
// it the drags of a finger that goes down on it (on its collider or sprite), and it keeps the
// object under the pointer at the depth it had when the drag began, at the spot where it was
// grabbed or, when a subclass sets DragPosition, that far below the pointer. Announces the start
// and end of each drag.
//
// A subclass that overrides a handler calls the base's to keep this behaviour. While more than one
// finger is down the object stands still; SetDraggable(false) freezes it, but a drag that started
// still ends with OnDragEnd. Without a main camera no drag starts and none moves the object.
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace Quillmere::QMHelpers::Base {

class Draggable : public engine::Behaviour,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler {
 public:
  engine::Event<>& OnDragBegin() { return _onDragBegin; }
  engine::Event<>& OnDragEnd() { return _onDragEnd; }

  void SetDraggable(bool draggable) { _draggable = draggable; }
  bool IsDragging() const { return _isDragging; }

  // The event data is not used: the pointer is the input's pointer position.
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 protected:
  Draggable() = default;

  // A fixed grab point, world units: when not zero the object is held at the pointer minus this.
  engine::Vector3 DragPosition{};

 private:
  // The pointer's screen position at the depth fixed when the drag began.
  engine::Vector3 PointerWorldPoint() const;

  engine::Signal<> _onDragBegin;
  engine::Signal<> _onDragEnd;
  engine::Vector3 _pointerOffset{};  // object minus pointer, fixed at the drag's start
  float _zDistanceToCamera = 0.0f;
  bool _draggable = true;
  bool _isDragging = false;
};

}  // namespace Quillmere::QMHelpers::Base
