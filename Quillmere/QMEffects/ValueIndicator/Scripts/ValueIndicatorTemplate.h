#pragma once
// The template of a pooled ValueIndicator, read from data: a root object with the indicator and
// its animator, and one child with the world text label that the effects animate, so that Set's
// position and size on the root and the effect's motion on the label add up.
//
//   {"name": "ValueIndicator",
//    "label": {"name": "Label", "fontSize": 0.5, "color": [1, 1, 1, 1], "sortingOrder": 100,
//              "outlineWidth": 0.04, "outlineColor": [0, 0, 0, 1]},
//    "animator": { an animator controller as engine::AnimationData reads it }}
//
// The outline (world units, 0 to the font size; none when left out) draws an edge round the glyphs
// so the value reads over any ground. The controller's state behaviours may be "AddToPoolOnExit"
// (with "delayFrame") and "DestroyOnExit". The shipped template is assets/Prefabs/ValueIndicator.json: an Idle default
// state and one state per effect, entered on the effect's trigger, each giving the indicator back
// to its pool when it ends (which needs a main camera with a behaviour of its own to host the
// return, as AddToPoolOnExit does).
#include <filesystem>

#include "engine/animation/AnimationData.h"
#include "engine/assets/JsonReader.h"
#include "engine/scene/Prefab.h"

namespace Quillmere::QMEffects::ValueIndicator::Scripts {

class ValueIndicatorTemplate {
 public:
  // A missing file or a bad field throws engine::DataError naming it.
  static engine::Prefab Load(const std::filesystem::path& file);
  static engine::Prefab FromJson(const engine::JsonReader& document);
  // The shipped template's file under an asset root.
  static std::filesystem::path ShippedFile(const std::filesystem::path& assetRoot);

  // The state behaviours a template's controller may name.
  static const engine::AnimationData::BehaviourReaders& Behaviours();
};

}  // namespace Quillmere::QMEffects::ValueIndicator::Scripts
