#pragma once
// A text label in the world, drawn at its object (shown while the object is active). Data now;
// the window's renderer draws it.
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class TextMesh final : public Behaviour {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string value) { _text = std::move(value); }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  // Height of a line in world units.
  float fontSize() const { return _fontSize; }
  void SetFontSize(float value) { _fontSize = value; }
  const std::string& sortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 private:
  std::string _text;
  Color _color = Color::white();
  float _fontSize = 0.5f;
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
};

}  // namespace engine
