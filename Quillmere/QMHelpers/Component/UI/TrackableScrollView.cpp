/*
 * Extends the base's two drag handlers with a flag and a signal each. The signal comes last, so
 * listeners run after the base has handled the drag event.
 */
#include "Quillmere/QMHelpers/Component/UI/TrackableScrollView.h"

#include "engine/scene/RectTransform.h"

namespace Quillmere::QMHelpers::Component::UI {

// Null when the transform is not a UI rectangle.
engine::RectTransform* TrackableScrollView::UIRect() const { return dynamic_cast<engine::RectTransform*>(transform()); }

void TrackableScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
  _isDragging = true;
  engine::ScrollRect::OnBeginDrag(eventData);
  _onDragBegin.Raise();
}

void TrackableScrollView::OnEndDrag(engine::PointerEventData& eventData) {
  _isDragging = false;
  engine::ScrollRect::OnEndDrag(eventData);
  _onDragEnd.Raise();
}

}  // namespace Quillmere::QMHelpers::Component::UI
