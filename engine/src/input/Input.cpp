/*
 * Static front for the InputSystem of the current engine, which is looked up again on each call.
 */
#include "engine/input/Input.h"

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

InputSystem& Current() {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "Input needs a running engine");
  return e->Get<InputSystem>();
}

}  // namespace

int Input::touchCount() { return static_cast<int>(Current().touches().size()); }

// The index is a place in the touch list, from 0 to touchCount() - 1, not a finger id.
Touch Input::GetTouch(int index) {
  const auto& touches = Current().touches();
  ENGINE_ASSERT(index >= 0 && index < static_cast<int>(touches.size()), "GetTouch: no touch with that index");
  return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Current().touches(); }
Vector2 Input::mousePosition() { return Current().mousePosition(); }
Vector2 Input::pointerPosition() { return Current().pointerPosition(); }
// Only button 0 is tracked; asking for another one gives false.
bool Input::GetMouseButton(int button) { return button == 0 && Current().mouseButton(); }
bool Input::IsPointerOverUI(int pointerId) { return Current().IsPointerOverUI(pointerId); }

}  // namespace engine
