#pragma once
// A renderer component's membership in the engine's Renderer, kept inside the component.
#include <cstddef>
#include <cstdint>

namespace engine {

class Renderer;

namespace detail {

struct RenderSlot {
  Renderer* renderer = nullptr;   // while registered
  std::size_t index = 0;          // in the renderer's list while registered
  std::uint64_t serial = 0;       // from the first registration: the creation-order tie-break
  std::uint64_t canvasFrame = 0;  // the renderer's frame in which a canvas drew it (above the world)
};

}  // namespace detail
}  // namespace engine
