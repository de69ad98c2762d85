#pragma once
// A polyline in world space (the trail): its points, a width from the first point to the last
// and a colour; drawn as RenderComponent says. The object's transform does not move the points.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class LineRenderer final : public RenderComponent {
 public:
  LineRenderer() : RenderComponent(RenderKind::Line) {}

  // Growing the count appends points at (0, 0, 0); shrinking drops the last ones; below 0 is 0.
  int positionCount() const { return static_cast<int>(_points.size()); }
  void SetPositionCount(int count);
  Vector3 GetPosition(int index) const;  // asserts on an index outside the points
  void SetPosition(int index, Vector3 position);
  const std::vector<Vector3>& positions() const { return _points; }
  void SetPositions(std::vector<Vector3> points) { _points = std::move(points); }

  float startWidth() const { return _startWidth; }  // world units
  void SetStartWidth(float value) { _startWidth = value; }
  float endWidth() const { return _endWidth; }
  void SetEndWidth(float value) { _endWidth = value; }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }

 private:
  std::vector<Vector3> _points;
  float _startWidth = 0.1f;
  float _endWidth = 0.1f;
  Color _color = Color::white();
};

}  // namespace engine
