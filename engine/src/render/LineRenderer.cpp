/*
 * Keeps a line's points in a vector that is sized first with SetPositionCount, as SetPosition only
 * overwrites points that exist.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A negative count empties the line. Going from 2 points to 4 keeps the first two and
// value-initialises the others.
void LineRenderer::SetPositionCount(int count) { _points.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

Vector3 LineRenderer::GetPosition(int index) const {
  ENGINE_ASSERT(index >= 0 && index < positionCount(), "LineRenderer::GetPosition(" + std::to_string(index) + ") of " +
                                                           std::to_string(positionCount()) + " points");
  return _points[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  ENGINE_ASSERT(index >= 0 && index < positionCount(), "LineRenderer::SetPosition(" + std::to_string(index) + ") of " +
                                                           std::to_string(positionCount()) + " points");
  _points[static_cast<std::size_t>(index)] = position;
}

}  // namespace engine
