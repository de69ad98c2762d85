#pragma once
// The transform of a UI element: anchors, pivot, anchored position and size delta.
// offsetMin / offsetMax are the corners' offsets from their anchors, derived from the others.
#include "engine/scene/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  Vector2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 v) { _anchorMin = v; }
  Vector2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 v) { _anchorMax = v; }
  Vector2 pivot() const { return _pivot; }
  void SetPivot(Vector2 v) { _pivot = v; }
  Vector2 anchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
  Vector2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 v) { _sizeDelta = v; }

  Vector2 offsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
  }
  Vector2 offsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x), _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
  }
  // Moving one corner keeps the other where it is.
  void SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    _sizeDelta -= d;
    _anchoredPosition += Vector2{d.x * (1 - _pivot.x), d.y * (1 - _pivot.y)};
  }
  void SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    _sizeDelta += d;
    _anchoredPosition += Vector2{d.x * _pivot.x, d.y * _pivot.y};
  }

 private:
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{};
  Vector2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
