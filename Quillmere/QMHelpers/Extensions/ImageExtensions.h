/*
 * Changes only an image's alpha: the colour is copied, edited and set back whole.
 */
#pragma once
#include "engine/ui/Image.h"

namespace Quillmere::QMHelpers::Extensions {

class ImageExtensions {
 public:
  static void SetAlpha(engine::Image& self, float a) {
    engine::Color color = self.color();
    color.a = a;
    self.SetColor(color);
  }
};

}  // namespace Quillmere::QMHelpers::Extensions
