/*
 * Turns a fraction into the fill's right inset. Setup caches the two widths that Set works with,
 * so a bar resized later is still filled by the old measure until OnValidate runs Setup again.
 */
#include "Quillmere/QMHelpers/Component/UI/Filler.h"

#include <algorithm>

#include "Quillmere/QMHelpers/Extensions/TransformExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Quillmere::QMHelpers::Component::UI {

void Filler::Awake() { Setup(); }

void Filler::OnValidate() {
  if (!image) image = gameObject()->GetComponent<engine::Image>();
  if (!fillerImage) fillerImage = gameObject()->GetComponentInChildren<engine::Image>(true);
  Setup();
}

void Filler::Setup() {
  if (image)
    if (engine::RectTransform* bar = image->rectTransform()) _width = bar->rect().width;
  if (!image || !fillerImage) engine::Log::Warning("Filler " + gameObject()->name() + " lacks its bar or fill image.");
  if (fillerImage) {
    const auto& sprite = fillerImage->sprite();
    _minWidth = sprite ? sprite->border.left + sprite->border.right : 0.0f;
  }
  // Comes last because Set reads both cached widths.
  Set(0.0f);
}

void Filler::Set(float value) {
  // Without the bar there is no width to fill.
  engine::RectTransform* fill = image && fillerImage ? fillerImage->rectTransform() : nullptr;
  if (!fill) return;
  float v = std::clamp(value, 0.0f, 1.0f);
  // With a bar 200 wide and borders of 20 in total, 0.25 gives an inset of 0.75 * 180 = 135 and
  // leaves a fill of 65; 0 gives 180 and leaves 20.
  Extensions::TransformExtensions::SetRight(*fill, (1.0f - v) * (_width - _minWidth));
}

void Filler::RandomValue() { Set(engine::Random::Range(0.0f, 1.0f)); }

}  // namespace Quillmere::QMHelpers::Component::UI
