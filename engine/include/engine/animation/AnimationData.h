#pragma once
// Reads animation assets (curves, clips, animator controllers) from JSON data, so that templates
// described as data carry their animations too. Bad data throws DataError naming the field.
//
//   {"name": "Popup",
//    "parameters": [{"name": "Show", "type": "Trigger"}],
//    "states": [
//      {"name": "Idle"},
//      {"name": "Show", "behaviours": [{"type": "DestroyOnExit"}],
//       "clip": {"length": 0.5, "curves": [{"path": "Label", "property": "Alpha", "keys": [[0, 0], [0.5, 1]]}],
//                "events": [{"time": 0.5, "functionName": "Shown"}]},
//       "transitions": [{"to": "Idle", "exitTime": 1}]}],
//    "anyStateTransitions": [{"to": "Show", "conditions": [{"parameter": "Show", "mode": "If"}]}]}
//
// A key is [time, value] (its tangents are the slopes to its neighbours, so the curve runs
// straight from key to key) or [time, value, inTangent, outTangent]. A transition with an
// "exitTime" has one. State behaviours are made by the readers the caller names by type; the
// reader gets the behaviour's node to read its own fields from.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/assets/JsonReader.h"

namespace engine {

class AnimationData {
 public:
  using BehaviourReader = std::function<std::shared_ptr<StateMachineBehaviour>(const JsonReader& node)>;
  using BehaviourReaders = std::map<std::string, BehaviourReader, std::less<>>;

  static AnimationCurve ReadCurve(const JsonReader& keys);
  static AnimationClip ReadClip(const JsonReader& node);
  static std::shared_ptr<AnimatorController> ReadController(const JsonReader& node, const BehaviourReaders& behaviours);
};

}  // namespace engine
