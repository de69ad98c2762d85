#include "Quillmere/QMHelpers/Base/Draggable.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Quillmere::QMHelpers::Base {

engine::Vector3 Draggable::PointerWorldPoint() const {
  return engine::Camera::main()->ScreenToWorldPointAtDepth(engine::Input::pointerPosition(), _zDistanceToCamera);
}

void Draggable::OnBeginDrag(engine::PointerEventData&) {
  const engine::Camera* camera = engine::Camera::main();
  if (!_draggable || !camera) return;
  engine::Vector3 at = transform()->position();
  _zDistanceToCamera = std::abs(at.z - camera->transform()->position().z);
  if (DragPosition.sqrMagnitude() != 0.0f) _pointerOffset = -DragPosition;
  else _pointerOffset = at - PointerWorldPoint();
  _isDragging = true;
  _onDragBegin.Raise();
}

void Draggable::OnDrag(engine::PointerEventData&) {
  if (!_draggable || engine::Input::touchCount() > 1 || !engine::Camera::main() || !_isDragging) return;
  transform()->SetPosition(PointerWorldPoint() + _pointerOffset);
}

void Draggable::OnEndDrag(engine::PointerEventData&) {
  if (!_isDragging) return;
  _isDragging = false;
  _pointerOffset = {};
  _onDragEnd.Raise();
}

}  // namespace Quillmere::QMHelpers::Base
