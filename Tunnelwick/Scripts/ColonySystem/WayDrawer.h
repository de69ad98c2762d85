#pragma once
// The trail behind the player colony: a polyline of fixed points at least pointDistance apart,
// oldest first, and a last point, the tip, that follows the colony every frame. The line's points
// are the data; the run manager trims those above the screen when it places a wave.
#include <functional>

#include "engine/core/Vector2.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Tunnelwick::ColonySystem {

class WayDrawer : public engine::Behaviour {
 public:
  // Distance in the (x, y) plane between the last fixed point and the tip beyond which the tip is
  // fixed.
  float pointDistance = 0.1f;
  // The trail; set in the scene.
  engine::Ref<engine::LineRenderer> lineView;

  // Called by the player colony each late frame with its label's position.
  void TryAddPoint(engine::Vector2 point);
  // Appends a point and makes `point` the last fixed one (the new tip stays where the line puts a
  // new point until the next TryAddPoint). On an empty line `point` becomes the only point.
  void AddPoint(engine::Vector2 point);
  // Keeps the points, tip included, whose (x, y) does not satisfy `condition`, in their order.
  void RemovePointsByCondition(const std::function<bool(engine::Vector2)>& condition);

 protected:
  // The line starts with one point.
  void Start() override;
};

}  // namespace Tunnelwick::ColonySystem
