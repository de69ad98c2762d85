#pragma once
// A polyline in world space (the trail): its points, a width from the first point to the last,
// a colour and the sorting layer and order that place it among the other renderers. The engine's
// Renderer draws it while it is enabled on an active object (nothing without a Renderer); the
// object's transform does not move the points.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class LineRenderer final : public Behaviour {
 public:
  ~LineRenderer() override;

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
  const std::string& sortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  std::vector<Vector3> _points;
  float _startWidth = 0.1f;
  float _endWidth = 0.1f;
  Color _color = Color::white();
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  detail::RenderSlot _renderSlot;
};

}  // namespace engine
