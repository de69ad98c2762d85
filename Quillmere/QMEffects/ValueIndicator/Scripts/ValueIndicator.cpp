/*
 * Fills in one pooled text and starts its effect: Set places the object, writes the label, fires
 * the animator trigger that TriggerOf maps the effect to, and sets the speed. The label and the
 * animator are handled apart, so a missing one does not stop the work on the other.
 */
#include "Quillmere/QMEffects/ValueIndicator/Scripts/ValueIndicator.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Quillmere::QMEffects::ValueIndicator::Scripts {

std::string ValueIndicator::TriggerOf(Effect effect) {
  switch (effect) {
    case Effect::MoveUpAndFadeOut: return "MoveUpAndFadeOut";
    case Effect::ScaleUpAndFadeIn: return "ScaleUpAndFadeIn";
    case Effect::None: break;
  }
  return {};
}

void ValueIndicator::Set(const std::string& text, engine::Vector3 position, float size,
                         std::optional<engine::Color> color, Effect effect, float speed) {
  transform()->SetPosition(position);
  transform()->SetLocalScale({size, size, size});
  if (label) {
    label->SetText(text);
    if (color) label->SetColor(*color);
  } else {
    engine::Log::Warning("ValueIndicator on " + gameObject()->name() + ": no label, \"" + text + "\" is not shown");
  }
  if (!animator) {
    engine::Log::Warning("ValueIndicator on " + gameObject()->name() + ": no animator, no effect and no speed set");
    return;
  }
  if (effect != Effect::None) {
    std::string trigger = TriggerOf(effect);
    // A value outside the enum, such as 7, gives an empty trigger; it is reported, and the speed
    // below is still set.
    if (trigger.empty())
      engine::Log::Warning("ValueIndicator on " + gameObject()->name() + ": effect " +
                           std::to_string(static_cast<int>(effect)) + " is not one it knows");
    else animator->SetTrigger(trigger);
  }
  animator->SetSpeed(speed);
}

}  // namespace Quillmere::QMEffects::ValueIndicator::Scripts
