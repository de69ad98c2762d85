#pragma once
// A text label in the world, centred on its object, drawn as RenderComponent says; the object's
// scale sizes it, its rotation does not turn it.
#include <string>

#include "engine/core/Color.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class TextMesh final : public RenderComponent {
 public:
  TextMesh() : RenderComponent(RenderKind::Text) {}

  const std::string& text() const { return _text; }
  void SetText(std::string value) { _text = std::move(value); }
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }
  // Height of a line in world units, times the object's vertical scale.
  float fontSize() const { return _fontSize; }
  void SetFontSize(float value) { _fontSize = value; }

 private:
  std::string _text;
  Color _color = Color::white();
  float _fontSize = 0.5f;
};

}  // namespace engine
