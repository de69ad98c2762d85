/*
 * Turns insets into a rectangle's two corner offsets: left and bottom go into the minimum offset
 * as given, right and top into the maximum offset with the sign flipped. A single-side setter
 * reads the current offset and writes it back with one component changed, so the other axis keeps
 * its value.
 */
#include "Quillmere/QMHelpers/Extensions/TransformExtensions.h"

namespace Quillmere::QMHelpers::Extensions {

void TransformExtensions::ResetLocal(engine::Transform& self) { self.ResetLocal(); }

void TransformExtensions::SetLeft(engine::RectTransform& self, float left) {
  self.SetOffsetMin({left, self.offsetMin().y});
}

void TransformExtensions::SetRight(engine::RectTransform& self, float right) {
  self.SetOffsetMax({-right, self.offsetMax().y});
}

void TransformExtensions::SetTop(engine::RectTransform& self, float top) {
  self.SetOffsetMax({self.offsetMax().x, -top});
}

void TransformExtensions::SetBottom(engine::RectTransform& self, float bottom) {
  self.SetOffsetMin({self.offsetMin().x, bottom});
}

void TransformExtensions::SetVertical(engine::RectTransform& self, float top, float bottom) {
  SetTop(self, top);
  SetBottom(self, bottom);
}

void TransformExtensions::SetHorizontal(engine::RectTransform& self, float left, float right) {
  SetLeft(self, left);
  SetRight(self, right);
}

void TransformExtensions::SetSize(engine::RectTransform& self, std::optional<float> top, std::optional<float> bottom,
                                  std::optional<float> left, std::optional<float> right) {
  // With right = 10 and the other sides empty, the minimum offset is written back unchanged and
  // the maximum becomes (-10, max.y). A kept max value is already negated, so it is not flipped
  // again.
  engine::Vector2 min = self.offsetMin();
  self.SetOffsetMin({left.value_or(min.x), bottom.value_or(min.y)});
  engine::Vector2 max = self.offsetMax();
  self.SetOffsetMax({right ? -*right : max.x, top ? -*top : max.y});
}

void TransformExtensions::SetSizeDelta(engine::RectTransform& self, std::optional<float> width,
                                       std::optional<float> height) {
  engine::Vector2 size = self.sizeDelta();
  self.SetSizeDelta({width.value_or(size.x), height.value_or(size.y)});
}

}  // namespace Quillmere::QMHelpers::Extensions
