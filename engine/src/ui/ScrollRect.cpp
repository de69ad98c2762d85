/*
 * Moves a content rectangle with a dragging pointer while keeping it over, or inside, a viewport
 * rectangle. The start of a drag stores the pointer and the content's anchored position; later
 * drag events add the pointer's whole travel to that stored position, clamp the sum and write it
 * back. Pointer, viewport box and content box are all measured in the space of the content's
 * parent, so they can be added and compared directly.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace engine {
namespace {

// How far [low, high] must shift to lie over [viewLow, viewHigh] (when longer) or inside it.
float Shift(float low, float high, float viewLow, float viewHigh) {
  // Content [10, 160] over view [0, 100] leaves a gap below 10 and gives -10; [-20, 130] covers
  // the view and gives 0.
  if (high - low >= viewHigh - viewLow) {
    if (low > viewLow) return viewLow - low;
    if (high < viewHigh) return viewHigh - high;
    return 0.0f;
  }
  // Shorter content may rest anywhere inside: [70, 120] in [0, 100] gives -20.
  if (low < viewLow) return viewLow - low;
  if (high > viewHigh) return viewHigh - high;
  return 0.0f;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
  // The flag decides, not the pointer: after SetViewport(nullptr) there is no fallback to the own
  // rectangle, and Clamped returns positions unchanged.
  return _viewportSet ? _viewport.Get() : dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
  _viewport = viewport;
  _viewportSet = true;
}

bool ScrollRect::PointerInContentSpace(Vector2 screenPosition, Vector2& point) const {
  RectTransform* c = content();
  Transform* space = c ? c->parent() : nullptr;
  const Camera* camera = Camera::main();
  if (!space || !camera) return false;
  Vector3 local = space->InverseTransformPoint(camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f}));
  point = {local.x, local.y};
  return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  // From where the finger went down, so the way to the drag threshold is not lost.
  if (!isActiveAndEnabled() || !PointerInContentSpace(eventData.pressPosition, _pointerStart)) return;
  // content() cannot be null here, since PointerInContentSpace has just succeeded.
  _contentStart = content()->anchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  Vector2 pointer;
  if (!_dragging || !isActiveAndEnabled() || !PointerInContentSpace(eventData.position, pointer)) return;
  RectTransform* c = content();
  Vector2 now = c->anchoredPosition();
  // Measured from the start, not the last event: a pointer 30 past the limit must come back 30
  // before the content moves. A locked axis keeps its present value.
  Vector2 wanted{_horizontal ? _contentStart.x + pointer.x - _pointerStart.x : now.x,
                 _vertical ? _contentStart.y + pointer.y - _pointerStart.y : now.y};
  c->SetAnchoredPosition(Clamped(wanted));
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

Vector2 ScrollRect::Clamped(Vector2 wanted) const {
  RectTransform* c = content();
  RectTransform* view = viewport();
  Transform* space = c->parent();
  if (!view || !space) return wanted;
  // The viewport's box in the content's parent space.
  Vector3 corners[4];
  view->GetWorldCorners(corners);
  float vx0 = 0, vx1 = 0, vy0 = 0, vy1 = 0;
  for (int i = 0; i < 4; ++i) {
    Vector3 p = space->InverseTransformPoint(corners[i]);
    // The first corner seeds the box; starting from the zeros would always include the origin.
    vx0 = i == 0 ? p.x : std::min(vx0, p.x), vx1 = i == 0 ? p.x : std::max(vx1, p.x);
    vy0 = i == 0 ? p.y : std::min(vy0, p.y), vy1 = i == 0 ? p.y : std::max(vy1, p.y);
  }
  // The content's box there once moved to `wanted`.
  Vector2 move = wanted - c->anchoredPosition();
  Vector3 at = c->localPosition(), s = c->localScale();
  Rect r = c->rect();
  // A negative scale swaps the edges, hence min and max.
  float x0 = at.x + move.x + std::min(r.xMin() * s.x, r.xMax() * s.x),
        x1 = at.x + move.x + std::max(r.xMin() * s.x, r.xMax() * s.x);
  float y0 = at.y + move.y + std::min(r.yMin() * s.y, r.yMax() * s.y),
        y1 = at.y + move.y + std::max(r.yMin() * s.y, r.yMax() * s.y);
  return {_horizontal ? wanted.x + Shift(x0, x1, vx0, vx1) : wanted.x,
          _vertical ? wanted.y + Shift(y0, y1, vy0, vy1) : wanted.y};
}

}  // namespace engine
