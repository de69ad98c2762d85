/*
 * Keeps an image's fill share within 0 to 1 and sizes its rectangle from the sprite's pixels,
 * using the ratio of sprite and canvas scales.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

constexpr float kDefaultReferencePixelsPerUnit = 100.0f;

}  // namespace

void Image::SetFillAmount(float value) { _fillAmount = std::clamp(value, 0.0f, 1.0f); }

bool Image::hasBorder() const {
  return _sprite && (_sprite->border.left > 0.0f || _sprite->border.bottom > 0.0f || _sprite->border.right > 0.0f ||
                     _sprite->border.top > 0.0f);
}

float Image::pixelsPerUnit() const {
  const Canvas* c = canvas();
  // A sprite of 200 pixels per unit on a canvas with reference 100 gives 2.
  float reference = c ? c->referencePixelsPerUnit() : kDefaultReferencePixelsPerUnit;
  float spritePixels = _sprite ? _sprite->pixelsPerUnit : kDefaultReferencePixelsPerUnit;
  // A sprite or canvas without a scale counts one sprite pixel as one reference pixel.
  return reference > 0.0f && spritePixels > 0.0f ? spritePixels / reference : 1.0f;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!_sprite || !rt) return;
  float ppu = pixelsPerUnit();
  // With both anchors at one point the size delta is the whole size, not an addition to the
  // parent's stretch.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({_sprite->rect.width / ppu, _sprite->rect.height / ppu});
}

}  // namespace engine
