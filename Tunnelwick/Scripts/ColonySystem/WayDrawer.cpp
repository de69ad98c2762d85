/*
 * Grows and trims a trail whose points live only in the LineRenderer. TryAddPoint drags the last
 * point along and, once it is farther than pointDistance from the point before it, has AddPoint
 * fix a point there.
 */
#include "Tunnelwick/Scripts/ColonySystem/WayDrawer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Tunnelwick::ColonySystem {

using engine::Vector2;
using engine::Vector3;

void WayDrawer::Start() { lineView->SetPositionCount(1); }

void WayDrawer::TryAddPoint(Vector2 point) {
  engine::LineRenderer& line = *lineView;
  if (line.positionCount() < 2) {
    AddPoint(point);
    return;
  }
  Vector3 fixed = line.GetPosition(line.positionCount() - 2);
  // With five points, index 3 is the last fixed one. AddPoint then fixes the point at index 4, and
  // the line below puts the new tip, index 5, in the same place.
  if (Vector2::Distance({fixed.x, fixed.y}, point) > pointDistance) AddPoint(point);
  line.SetPosition(line.positionCount() - 1, {point.x, point.y, 0.0f});
}

void WayDrawer::AddPoint(Vector2 point) {
  engine::LineRenderer& line = *lineView;
  line.SetPositionCount(line.positionCount() + 1);
  // On a line trimmed to nothing the new point is the only one, and the first fixed point.
  line.SetPosition(std::max(line.positionCount() - 2, 0), {point.x, point.y, 0.0f});
}

void WayDrawer::RemovePointsByCondition(const std::function<bool(Vector2)>& condition) {
  std::vector<Vector3> kept;
  for (const Vector3& p : lineView->positions())
    if (!condition({p.x, p.y})) kept.push_back(p);
  lineView->SetPositions(std::move(kept));
}

}  // namespace Tunnelwick::ColonySystem
