#pragma once
// A text label in the world, centred on its object, drawn as RenderComponent says; the object's
// scale sizes it, its rotation does not turn it. An outline draws an edge of its own colour round
// every glyph, under the fill, so a label stays readable over any ground; it fades with the text's
// alpha.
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
  // The outline's width in world units, times the object's vertical scale like fontSize; 0 (the
  // default) draws none.
  float outlineWidth() const { return _outlineWidth; }
  void SetOutlineWidth(float value) { _outlineWidth = value; }
  Color outlineColor() const { return _outlineColor; }
  void SetOutlineColor(Color c) { _outlineColor = c; }

 private:
  std::string _text;
  Color _color = Color::white();
  float _fontSize = 0.5f;
  float _outlineWidth = 0.0f;
  Color _outlineColor = Color::black();
};

}  // namespace engine
