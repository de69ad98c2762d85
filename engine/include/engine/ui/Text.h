#pragma once
// A UI text label: a string drawn in its RectTransform's rectangle, placed by its alignment (the
// lines' box against the rectangle's edges or middle). It neither wraps nor clips. fontSize is the
// height of a line in reference pixels. An outline draws an edge of its own colour round every
// glyph, under the fill; it fades with the text's drawn alpha.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text final : public Graphic {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string value) { _text = std::move(value); }
  float fontSize() const { return _fontSize; }
  void SetFontSize(float value) { _fontSize = value; }
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor value) { _alignment = value; }
  // The outline's width in reference pixels; 0 (the default) draws none.
  float outlineWidth() const { return _outlineWidth; }
  void SetOutlineWidth(float value) { _outlineWidth = value; }
  Color outlineColor() const { return _outlineColor; }
  void SetOutlineColor(Color c) { _outlineColor = c; }

 private:
  std::string _text;
  float _fontSize = 40.0f;
  TextAnchor _alignment = TextAnchor::MiddleCenter;
  float _outlineWidth = 0.0f;
  Color _outlineColor = Color::black();
};

}  // namespace engine
