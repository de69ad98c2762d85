#pragma once
// The transform of a UI element: a rectangle laid out in its parent's rectangle by anchors (shares
// of the parent's rectangle, 0..1), a pivot (share of its own rectangle), an anchored position
// (the pivot's offset from the anchors' reference point) and a size delta (its size minus the
// anchors' span). Under a Canvas the units are reference pixels: the canvas's scale turns them
// into world units, so world objects and UI share one world space.
//
// The local position is the laid-out one: every setter places the element at once, and the UI
// layout step (Canvas::UpdateLayout) places every element again after a parent's rectangle has
// changed (a screen resize). A move made through the Transform (SetLocalPosition, SetPosition, a
// tween) is taken into the anchored position, so it survives the next layout. Re-parenting that
// keeps the world position keeps it; re-parenting that keeps the local values keeps the anchored
// position, so a template cloned under a new parent sits at its anchors there.
// offsetMin / offsetMax are the corners' offsets from their anchors, derived from the others.
#include "engine/core/Rect.h"
#include "engine/scene/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  Vector2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 v) {
    Change([&] { _anchorMin = v; });
  }
  Vector2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 v) {
    Change([&] { _anchorMax = v; });
  }
  // Moving the pivot keeps the anchored position: the rectangle moves around the pivot's place.
  Vector2 pivot() const { return _pivot; }
  void SetPivot(Vector2 v) {
    Change([&] { _pivot = v; });
  }
  Vector2 anchoredPosition() const {
    Vector2 reference;
    return CurrentAnchoredPosition(reference);
  }
  void SetAnchoredPosition(Vector2 v) {
    Change([&] { _anchoredPosition = v; });
  }
  Vector2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 v) {
    Change([&] { _sizeDelta = v; });
  }

  Vector2 offsetMin() const {
    Vector2 p = anchoredPosition();
    return {p.x - _sizeDelta.x * _pivot.x, p.y - _sizeDelta.y * _pivot.y};
  }
  Vector2 offsetMax() const {
    Vector2 p = anchoredPosition();
    return {p.x + _sizeDelta.x * (1 - _pivot.x), p.y + _sizeDelta.y * (1 - _pivot.y)};
  }
  // Moving one corner keeps the other where it is.
  void SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    Vector2 p = anchoredPosition();
    _sizeDelta -= d;
    SetAnchoredPosition(p + Vector2{d.x * (1 - _pivot.x), d.y * (1 - _pivot.y)});
  }
  void SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    Vector2 p = anchoredPosition();
    _sizeDelta += d;
    SetAnchoredPosition(p + Vector2{d.x * _pivot.x, d.y * _pivot.y});
  }

  // The rectangle in its own local space (the pivot at the origin), computed from the parents'
  // rectangles on every read. Without a RectTransform parent the anchors span nothing and the
  // size is the size delta.
  Rect rect() const {
    Vector2 size = _sizeDelta;
    if (const RectTransform* p = rectParent()) {
      Rect pr = p->rect();
      size += Vector2{pr.width * (_anchorMax.x - _anchorMin.x), pr.height * (_anchorMax.y - _anchorMin.y)};
    }
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
  }

  // World corners: lower left, upper left, upper right, lower right. The chain of UI parents is
  // placed first, so the answer is current even before the next layout step.
  void GetWorldCorners(Vector3 (&corners)[4]) const {
    PlaceChain();
    Rect r = rect();
    corners[0] = TransformPoint({r.xMin(), r.yMin(), 0.0f});
    corners[1] = TransformPoint({r.xMin(), r.yMax(), 0.0f});
    corners[2] = TransformPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = TransformPoint({r.xMax(), r.yMin(), 0.0f});
  }
  // The axis-aligned world box around the corners.
  Rect worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
      minX = p.x < minX ? p.x : minX, maxX = p.x > maxX ? p.x : maxX;
      minY = p.y < minY ? p.y : minY, maxY = p.y > maxY ? p.y : maxY;
    }
    return {minX, minY, maxX - minX, maxY - minY};
  }

  // Places this element in its parent's rectangle now; the layout step does it for all.
  void ForceUpdateRectTransforms() {
    Change([] {});
  }

 private:
  const RectTransform* rectParent() const { return dynamic_cast<const RectTransform*>(parent()); }

  // The point of the parent's local space that the anchored position counts from: the anchors'
  // rectangle at the share of the pivot.
  Vector2 AnchorReference() const {
    const RectTransform* p = rectParent();
    if (!p) return {};
    Rect pr = p->rect();
    return {pr.x + pr.width * (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x),
            pr.y + pr.height * (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y)};
  }

  bool ParentChanged() const {
    const Transform* p = parent();
    if (!_placedUnderParent) return p != nullptr;
    return p == nullptr || _placedParent.Get() != p;
  }

  // The anchored position, taking in a move made through the Transform since the last placement;
  // `reference` gets the anchor reference that goes with it.
  Vector2 CurrentAnchoredPosition(Vector2& reference) const {
    Vector3 local = localPosition();
    bool moved =
        local.x != _anchorReference.x + _anchoredPosition.x || local.y != _anchorReference.y + _anchoredPosition.y;
    reference = ParentChanged() ? AnchorReference() : _anchorReference;
    if (!moved) return _anchoredPosition;
    return {local.x - reference.x, local.y - reference.y};
  }

  template <typename F>
  void Change(F&& change) {
    Vector2 reference;
    _anchoredPosition = CurrentAnchoredPosition(reference);
    Transform* p = parent();
    _placedParent = p;
    _placedUnderParent = p != nullptr;
    change();
    _anchorReference = AnchorReference();
    Vector3 local = localPosition();
    SetLocalPosition({_anchorReference.x + _anchoredPosition.x, _anchorReference.y + _anchoredPosition.y, local.z});
  }

  // Reads stay const for callers; placing is a refresh of what the layout step would write.
  void PlaceChain() const {
    if (auto* p = const_cast<RectTransform*>(rectParent())) p->PlaceChain();
    const_cast<RectTransform*>(this)->ForceUpdateRectTransforms();
  }

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{};
  Vector2 _sizeDelta{100.0f, 100.0f};
  // The placement last written: the anchor reference and the parent it was measured in.
  Vector2 _anchorReference{};
  Ref<Transform> _placedParent;
  bool _placedUnderParent = false;
};

}  // namespace engine
