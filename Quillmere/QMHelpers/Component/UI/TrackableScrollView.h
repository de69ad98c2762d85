#pragma once
// A scroll view that tells when a drag of it begins and ends. IsDragging is already true while the
// base handles the drag's start and OnDragBegin is raised, and already false when the base handles
// its end and OnDragEnd is raised.
#include "engine/core/Event.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
class RectTransform;
}

namespace Quillmere::QMHelpers::Component::UI {

class TrackableScrollView : public engine::ScrollRect {
 public:
  engine::Event<>& OnDragBegin() { return _onDragBegin; }
  engine::Event<>& OnDragEnd() { return _onDragEnd; }
  bool IsDragging() const { return _isDragging; }
  // Its own transform as a UI rectangle.
  engine::RectTransform* UIRect() const;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  engine::Signal<> _onDragBegin;
  engine::Signal<> _onDragEnd;
  bool _isDragging = false;
};

}  // namespace Quillmere::QMHelpers::Component::UI
