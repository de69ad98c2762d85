#pragma once
// A text label in the world, centred on its object. The engine's Renderer draws it while it is
// enabled on an active object (nothing without a Renderer); the object's scale sizes it, its
// rotation does not turn it.
#include <string>

#include "engine/core/Color.h"
#include "engine/render/RenderSlot.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class TextMesh final : public Behaviour {
 public:
  ~TextMesh() override;

  const std::string& text() const { return _text; }
  void SetText(std::string value) { _text = std::move(value); }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  // Height of a line in world units, times the object's vertical scale.
  float fontSize() const { return _fontSize; }
  void SetFontSize(float value) { _fontSize = value; }
  const std::string& sortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  std::string _text;
  Color _color = Color::white();
  float _fontSize = 0.5f;
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  detail::RenderSlot _renderSlot;
};

}  // namespace engine
