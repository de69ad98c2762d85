/*
 * Builds curves, clips and animator controllers from JSON, checking the data on the way and
 * reporting an error through Fail on the node concerned. A controller is read in order of
 * dependency: parameters, then states with their inline clips and behaviours, then the default
 * state and the transitions, which refer to states and parameters by name. The helpers that turn a
 * name into an enum value return nothing after Fail, so they count on it not returning.
 */
#include "engine/animation/AnimationData.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace {

float NotNegative(const JsonReader& node) {
  float v = node.Float();
  if (v < 0.0f) node.Fail("must not be negative");
  return v;
}

// A missing field and an empty string come out the same.
std::string OptionalString(const JsonReader& node, std::string_view field) {
  auto found = node.Find(field);
  return found ? found->String() : std::string{};
}

AnimatedProperty ReadProperty(const JsonReader& node) {
  static const std::pair<const char*, AnimatedProperty> kNames[] = {
      {"PositionX", AnimatedProperty::PositionX}, {"PositionY", AnimatedProperty::PositionY},
      {"ScaleX", AnimatedProperty::ScaleX},       {"ScaleY", AnimatedProperty::ScaleY},
      {"Scale", AnimatedProperty::Scale},         {"Alpha", AnimatedProperty::Alpha}};
  std::string name = node.String();
  for (auto& [text, property] : kNames)
    if (name == text) return property;
  node.Fail("unknown property '" + name + "' (PositionX, PositionY, ScaleX, ScaleY, Scale or Alpha)");
}

AnimatorControllerParameterType ReadParameterType(const JsonReader& node) {
  std::string name = node.String();
  if (name == "Float") return AnimatorControllerParameterType::Float;
  if (name == "Int") return AnimatorControllerParameterType::Int;
  if (name == "Bool") return AnimatorControllerParameterType::Bool;
  if (name == "Trigger") return AnimatorControllerParameterType::Trigger;
  node.Fail("unknown parameter type '" + name + "' (Float, Int, Bool or Trigger)");
}

AnimatorConditionMode ReadMode(const JsonReader& node) {
  static const std::pair<const char*, AnimatorConditionMode> kNames[] = {
      {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
  std::string name = node.String();
  for (auto& [text, mode] : kNames)
    if (name == text) return mode;
  node.Fail("unknown condition mode '" + name + "' (If, IfNot, Greater, Less, Equals or NotEqual)");
}

// Turns a state's name into its index and fails on an unknown one, so the states must have been
// added to the controller before this is called.
int StateIndex(const AnimatorController& controller, const JsonReader& node) {
  int index = controller.FindState(node.String());
  if (index < 0) node.Fail("no state named '" + node.String() + "'");
  return index;
}

// Fills in a transition that the controller already holds. The exit flag is set by the mere
// presence of exitTime, even when that is 0; a transition without conditions is accepted.
void ReadTransition(AnimatorController& controller, AnimatorStateTransition& t, const JsonReader& node) {
  if (auto exit = node.Find("exitTime")) {
    t.hasExitTime = true;
    t.exitTime = NotNegative(*exit);
  }
  auto conditions = node.Find("conditions");
  if (!conditions) return;
  for (std::size_t i = 0; i < conditions->Size(); ++i) {
    JsonReader c = (*conditions)[i];
    JsonReader parameter = c["parameter"];
    // Looking the name up here reports a misspelt parameter at its own place in the data. It needs
    // the parameters to be in the controller already.
    if (controller.FindParameter(parameter.String()) < 0)
      parameter.Fail("no parameter named '" + parameter.String() + "'");
    auto threshold = c.Find("threshold");
    controller.AddCondition(t, ReadMode(c["mode"]), parameter.String(), threshold ? threshold->Float() : 0.0f);
  }
}

}  // namespace

AnimationCurve AnimationData::ReadCurve(const JsonReader& keys) {
  std::vector<Keyframe> frames;
  std::vector<bool> given;  // tangents given in the data
  for (std::size_t i = 0; i < keys.Size(); ++i) {
    JsonReader key = keys[i];
    std::size_t n = key.Size();
    if (n != 2 && n != 4) key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
    Keyframe k{key[0].Float(), key[1].Float(), 0.0f, 0.0f};
    if (n == 4) {
      k.inTangent = key[2].Float();
      k.outTangent = key[3].Float();
    }
    // Strictly increasing times keep the slopes below from dividing by zero, and the negated test
    // also rejects a NaN after the first key. Without it the curve's constructor would quietly
    // reorder the keys and drop duplicates.
    if (!frames.empty() && !(k.time > frames.back().time)) key[0].Fail("keys must be in increasing time");
    frames.push_back(k);
    given.push_back(n == 4);
  }
  // Keys without tangents get the slopes to their neighbours, so a segment between two such keys
  // is a straight line. For (0, 0), (1, 10), (3, 10) the middle key gets 10 in and 0 out; the
  // outer sides of the first and last key stay 0. This is a second pass because a slope needs the
  // following key.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (given[i]) continue;
    auto slope = [&](std::size_t a, std::size_t b) {
      return (frames[b].value - frames[a].value) / (frames[b].time - frames[a].time);
    };
    if (i > 0) frames[i].inTangent = slope(i - 1, i);
    if (i + 1 < frames.size()) frames[i].outTangent = slope(i, i + 1);
  }
  return AnimationCurve(std::move(frames));
}

AnimationClip AnimationData::ReadClip(const JsonReader& node) {
  AnimationClip clip;
  clip.name = OptionalString(node, "name");
  JsonReader length = node["length"];
  clip.length = length.Float();
  // Sampling wraps or clamps the time by this length, which needs it to be positive; written as a
  // negation, the test rejects NaN too.
  if (!(clip.length > 0.0f)) length.Fail("must be more than 0");
  if (auto loop = node.Find("loop")) clip.loop = loop->Bool();
  if (auto events = node.Find("events")) {
    for (std::size_t i = 0; i < events->Size(); ++i) {
      JsonReader e = (*events)[i];
      AnimationEvent event;
      event.time = NotNegative(e["time"]);
      event.functionName = e["functionName"].String();
      if (event.functionName.empty()) e["functionName"].Fail("an event needs a function name");
      // Parameters absent from the data keep the defaults of AnimationEvent.
      if (auto f = e.Find("float")) event.floatParameter = f->Float();
      if (auto n = e.Find("int")) event.intParameter = n->Int();
      event.stringParameter = OptionalString(e, "string");
      clip.events.push_back(std::move(event));
    }
  }
  if (auto curves = node.Find("curves")) {
    for (std::size_t i = 0; i < curves->Size(); ++i) {
      JsonReader c = (*curves)[i];
      clip.curves.push_back({OptionalString(c, "path"), ReadProperty(c["property"]), ReadCurve(c["keys"])});
    }
  }
  return clip;
}

std::shared_ptr<AnimatorController> AnimationData::ReadController(const JsonReader& node,
                                                                  const BehaviourReaders& behaviours) {
  auto controller = std::make_shared<AnimatorController>(OptionalString(node, "name"));
  if (auto parameters = node.Find("parameters")) {
    for (std::size_t i = 0; i < parameters->Size(); ++i) {
      JsonReader p = (*parameters)[i];
      AnimatorControllerParameter parameter;
      parameter.name = p["name"].String();
      // Conditions and speed parameters refer to a parameter by name, so a second one of the same
      // name would be ambiguous.
      if (controller->FindParameter(parameter.name) >= 0) p["name"].Fail("a second parameter of that name");
      parameter.type = ReadParameterType(p["type"]);
      // The type decides how the default is read, so it has to be known by now.
      if (auto d = p.Find("default")) {
        switch (parameter.type) {
          case AnimatorControllerParameterType::Float: parameter.defaultFloat = d->Float(); break;
          case AnimatorControllerParameterType::Int: parameter.defaultInt = d->Int(); break;
          case AnimatorControllerParameterType::Bool: parameter.defaultBool = d->Bool(); break;
          case AnimatorControllerParameterType::Trigger: d->Fail("a trigger has no default"); break;
        }
      }
      controller->AddParameter(std::move(parameter));
    }
  }

  JsonReader states = node["states"];
  if (states.Size() == 0) states.Fail("a controller needs a state");
  for (std::size_t i = 0; i < states.Size(); ++i) {
    JsonReader s = states[i];
    std::string name = s["name"].String();
    if (controller->FindState(name) >= 0) s["name"].Fail("a second state of that name");
    std::shared_ptr<const AnimationClip> clip;
    // A state may have no clip and then gets a null pointer. Each clip read here is a new object,
    // not shared between states.
    if (auto c = s.Find("clip")) clip = std::make_shared<AnimationClip>(ReadClip(*c));
    auto speed = s.Find("speed");
    int index = controller->AddState(std::move(name), std::move(clip), speed ? speed->Float() : 1.0f);
    if (auto p = s.Find("speedParameter")) {
      int parameter = controller->FindParameter(p->String());
      // The sign is tested first because a negative index cast to size_t would read far outside
      // the list. A parameter of another type fails with the same message as a missing one.
      if (parameter < 0 ||
          controller->parameters()[static_cast<std::size_t>(parameter)].type != AnimatorControllerParameterType::Float)
        p->Fail("no float parameter named '" + p->String() + "'");
      controller->SetSpeedParameter(index, p->String());
    }
    if (auto list = s.Find("behaviours")) {
      for (std::size_t b = 0; b < list->Size(); ++b) {
        JsonReader entry = (*list)[b];
        JsonReader type = entry["type"];
        // The type name picks the reader, which receives the whole entry and so can read further
        // fields beside "type".
        auto reader = behaviours.find(type.String());
        if (reader == behaviours.end()) type.Fail("unknown state behaviour '" + type.String() + "'");
        auto behaviour = reader->second(entry);
        if (!behaviour) type.Fail("the reader of '" + type.String() + "' made nothing");
        controller->AddBehaviour(index, std::move(behaviour));
      }
    }
  }
  // This waits until the loop above has added the states, so the default may be any of them;
  // without the field the controller's own default stands.
  if (auto d = node.Find("defaultState")) controller->SetDefaultState(StateIndex(*controller, *d));

  // Transitions once every state is known, so that they may point forward.
  for (std::size_t i = 0; i < states.Size(); ++i) {
    auto list = states[i].Find("transitions");
    if (!list) continue;
    for (std::size_t t = 0; t < list->Size(); ++t) {
      JsonReader entry = (*list)[t];
      // The target is resolved before anything is added. The loop counter serves as the source
      // state's index, which relies on the first loop having added one state per entry in this
      // same order. The new transition is filled in at once, before another is added.
      int to = StateIndex(*controller, entry["to"]);
      ReadTransition(*controller, controller->AddTransition(static_cast<int>(i), to), entry);
    }
  }
  // These entries have a target but no source state; exit time and conditions are read as for the
  // others.
  if (auto list = node.Find("anyStateTransitions")) {
    for (std::size_t t = 0; t < list->Size(); ++t) {
      JsonReader entry = (*list)[t];
      int to = StateIndex(*controller, entry["to"]);
      ReadTransition(*controller, controller->AddAnyStateTransition(to), entry);
    }
  }
  return controller;
}

}  // namespace engine
