/*
 * Changes one part of a size or position by reading the whole value, replacing that part and
 * writing it back.
 */
#include "Quillmere/QMHelpers/Component/UI/UITransform.h"

#include "engine/scene/RectTransform.h"

namespace Quillmere::QMHelpers::Component::UI {

void UITransform::ChangeWidth(float width) {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  rect->SetSizeDelta({width, rect->sizeDelta().y});
}

void UITransform::ChangeHeight(float height) {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  rect->SetSizeDelta({rect->sizeDelta().x, height});
}

void UITransform::ChangePosition(std::optional<float> x, std::optional<float> y, std::optional<float> z) {
  engine::Vector3 p = transform()->position();
  // Only an omitted coordinate falls back; an explicit 0 is applied. From (1, 2, 3), a y of 5
  // alone gives (1, 5, 3).
  transform()->SetPosition({x.value_or(p.x), y.value_or(p.y), z.value_or(p.z)});
}

}  // namespace Quillmere::QMHelpers::Component::UI
