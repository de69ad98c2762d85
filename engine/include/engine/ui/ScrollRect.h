#pragma once
// A scroll view: a drag that the event system delivers to it moves its content (a RectTransform,
// usually its child) with the finger from where it went down, across and/or up and down, kept so
// that the content covers the viewport along an axis where it is larger than the viewport and
// stays inside it where it is smaller. The viewport is the scroll view's own rectangle unless set. No inertia, no
// elastic edges, no clipping of what lies outside the viewport.
//
// A subclass hears the drags by overriding the three handlers and calling the base's.
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  RectTransform* content() const { return _content.Get(); }
  void SetContent(RectTransform* content) { _content = content; }
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport);
  bool horizontal() const { return _horizontal; }
  void SetHorizontal(bool value) { _horizontal = value; }
  bool vertical() const { return _vertical; }
  void SetVertical(bool value) { _vertical = value; }

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 private:
  // The content's anchored position moved as far toward `wanted` as the viewport allows.
  Vector2 Clamped(Vector2 wanted) const;
  // A screen point in the content's parent space, through the main camera.
  bool PointerInContentSpace(Vector2 screenPosition, Vector2& point) const;

  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  bool _viewportSet = false;
  bool _horizontal = true;
  bool _vertical = true;
  bool _dragging = false;
  Vector2 _pointerStart;  // in the content's parent space
  Vector2 _contentStart;  // the content's anchored position at the drag's start
};

}  // namespace engine
