#pragma once
// A pooled floating text for values that pop up in the world: a caller takes one from the pool,
// calls Set, and the object's animator plays the effect; the template's effect states give it
// back to the pool when they end (ValueIndicatorTemplate).
//
//   auto* v = ValueIndicator::GetFromPool();
//   if (v) v->Set("+5", where, 1.0f, std::nullopt, ValueIndicator::Effect::MoveUpAndFadeOut);
//
// While it waits in the pool it keeps its last text, colour, scale and animator speed; its
// animator goes back to its default state and rest pose (Animator's reset on disable).
#include <optional>
#include <string>

#include "Quillmere/QMObjectPooler/PoolingBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMEffects::ValueIndicator::Scripts {

class ValueIndicator : public QMObjectPooler::PoolingBehaviour<ValueIndicator> {
 public:
  enum class Effect : int { None = 0, MoveUpAndFadeOut = 1, ScaleUpAndFadeIn = 2 };

  engine::Ref<engine::TextMesh> label;     // shows the value; set in the template
  engine::Ref<engine::Animator> animator;  // its triggers are named after the effects

  // In order: world position, local scale (size on each axis), the label's text, its colour when
  // one is given, the effect's trigger unless None, and the animator's speed (always). Without a
  // label or an animator the steps on it are skipped with a warning.
  void Set(const std::string& text, engine::Vector3 position, float size = 1.0f,
           std::optional<engine::Color> color = std::nullopt, Effect effect = Effect::None, float speed = 1.0f);

  void OnGetFromPool() override {}
  void OnAddToPool() override {}

  // The trigger of an effect: its name; empty for None (and for a value that names no effect).
  static std::string TriggerOf(Effect effect);
};

}  // namespace Quillmere::QMEffects::ValueIndicator::Scripts
