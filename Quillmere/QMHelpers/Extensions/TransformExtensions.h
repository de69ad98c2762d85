#pragma once
// Local resets and UI-rectangle insets. Insets are in the rectangle's units, positive inward,
// so a right inset of 10 puts the upper-right corner 10 units left of its anchor.
#include <optional>

#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace Quillmere::QMHelpers::Extensions {

class TransformExtensions {
 public:
  // Local position (0, 0, 0) and rotation 0; the scale stays.
  static void ResetLocal(engine::Transform& self);

  static void SetLeft(engine::RectTransform& self, float left);
  static void SetRight(engine::RectTransform& self, float right);
  static void SetTop(engine::RectTransform& self, float top);
  static void SetBottom(engine::RectTransform& self, float bottom);
  static void SetVertical(engine::RectTransform& self, float top, float bottom);
  static void SetHorizontal(engine::RectTransform& self, float left, float right);
  // Sides left empty keep their current inset.
  static void SetSize(engine::RectTransform& self, std::optional<float> top, std::optional<float> bottom,
                      std::optional<float> left, std::optional<float> right);
  static void SetSizeDelta(engine::RectTransform& self, std::optional<float> width = std::nullopt,
                           std::optional<float> height = std::nullopt);
};

}  // namespace Quillmere::QMHelpers::Extensions
