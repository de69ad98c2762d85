#pragma once
// A UI image: a tinted sprite filling its RectTransform's rectangle.
//
// Simple stretches the whole sprite over the rectangle. Sliced keeps the sprite's nine-slice
// border at its size and stretches the edges and the middle (a sprite without a border draws as
// Simple; borders wider than the rectangle shrink in proportion). Filled draws the share
// fillAmount of the sprite, cut straight across from the fill origin: the rectangle and the
// sprite's texture are cut alike, so the picture is not squeezed. Without a sprite the image is a
// plain rectangle of its colour (a full-screen blocker, a dimmer).
//
// Sizes in reference pixels: a sprite pixel is 1 / pixelsPerUnit() of them, the sprite's
// pixels-per-unit over the canvas's reference pixels-per-unit.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };
  // fillOrigin for Horizontal: the fill grows from the left (0) or the right (1); for Vertical from
  // the bottom (0) or the top (1).
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };

  const std::shared_ptr<const Sprite>& sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
  Type type() const { return _type; }
  void SetType(Type value) { _type = value; }
  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod value) { _fillMethod = value; }
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int value) { _fillOrigin = value; }
  // 0..1; other values are clamped.
  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float value);
  // Sliced: whether the middle piece is drawn.
  bool fillCenter() const { return _fillCenter; }
  void SetFillCenter(bool value) { _fillCenter = value; }

  bool hasBorder() const;
  // Sprite pixels per reference pixel: the sprite's pixels-per-unit over its canvas's reference
  // pixels-per-unit (100 without a canvas).
  float pixelsPerUnit() const;
  // Sizes the rectangle to the sprite's own size: the anchors close onto anchorMin and the size
  // delta becomes the sprite's size in reference pixels. Nothing without a sprite.
  void SetNativeSize();

 private:
  std::shared_ptr<const Sprite> _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  int _fillOrigin = 0;
  float _fillAmount = 1.0f;
  bool _fillCenter = true;
};

}  // namespace engine
