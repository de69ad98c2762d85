/*
 * Plays the states of an AnimatorController on one game object, keeping the current state, its
 * time and this animator's own parameter values. Step enters the default state if there is none,
 * advances the time, writes the pose, fires clip events, calls the state's behaviours and then
 * takes at most one transition. Any of those callbacks may change the state, disable the animator
 * or swap the controller, so such changes raise _generation, and the running loops stop once the
 * number they saved is out of date. Values that clips overwrite are captured before the first
 * sample and written back by Reset.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "animation/AnimatedProperties.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;

// Cycles walked in one step at most: a huge step over a very short looping clip must not stall.
constexpr int kMaxCyclesPerStep = 1000;

}  // namespace

Animator::~Animator() {
  // OnDisable clears _system, so this acts only when the animator dies while registered; otherwise
  // the system would keep a dangling pointer.
  if (_system) _system->Remove(this);
}

void Animator::OnEnable() {
  if (_system) return;
  _system = gameObject()->engine().Find<AnimationSystem>();
  if (!_system) {
    Log::Error("Animator of " + gameObject()->name() + ": no AnimationSystem is installed in this engine");
    return;
  }
  _system->Add(this);
}

void Animator::OnDisable() {
  if (_system) {
    _system->Remove(this);
    // AnimationSystem::Step tests this field to skip animators that left during its loop, so it
    // has to be cleared along with the removal.
    _system = nullptr;
  }
  // Ends a step or a transition that is under way, also when the state is kept.
  ++_generation;
  if (!_keepStateOnDisable) Reset();
}

// The next Step fills in the parameter defaults and enters the default state again. No OnStateExit
// is called.
void Animator::Reset() {
  RestoreRestPose();
  _values.clear();
  _state = -1;
  _time = 0.0f;
  ++_generation;
}

// Reset comes first because _state and _values are positions in the old controller's lists and
// mean nothing in the new one. With a null controller Step does nothing.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  Reset();
  _controller = std::move(controller);
}

// Reads the clips of every state, not just the current one, while none of their properties has
// been animated yet. Bindings whose path leads to no object are left out.
void Animator::CaptureRestPose() {
  _restPoseCaptured = true;
  _restPose.clear();
  Transform* root = gameObject()->transform();
  for (const AnimatorState& state : _controller->states()) {
    if (!state.clip) continue;
    for (const AnimationCurveBinding& b : state.clip->curves) {
      bool known = std::any_of(_restPose.begin(), _restPose.end(),
                               [&](const RestValue& r) { return r.path == b.path && r.property == b.property; });
      if (known) continue;
      if (Transform* t = detail::FollowAnimationPath(root, b.path))
        _restPose.push_back({b.path, b.property, detail::ReadAnimated(*t, b.property)});
    }
  }
}

void Animator::RestoreRestPose() {
  if (!_restPoseCaptured) return;
  // Cleared before anything is written, so a second call restores nothing and the next sample
  // captures afresh.
  _restPoseCaptured = false;
  std::vector<RestValue> pose = std::move(_restPose);
  _restPose.clear();
  if (IsMarkedForDestroy()) return;
  Transform* root = gameObject()->transform();
  // In reverse, so that of two bindings on one property (Scale and ScaleX) the first read wins.
  for (auto it = pose.rbegin(); it != pose.rend(); ++it)
    if (Transform* t = detail::FollowAnimationPath(root, it->path); t && !t->gameObject()->IsMarkedForDestroy())
      detail::RestoreAnimated(*t, it->property, it->values);
}

int Animator::StringToHash(std::string_view name) {
  // FNV-1a: stable across runs and platforms.
  std::uint32_t h = 2166136261u;
  // Unsigned bytes keep characters above 127 from being sign-extended. The result may be negative,
  // so a negative id is as valid as any other.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Appends only what is lacking: with two values held and three parameters defined, just the third
// gets its default, and values already set survive.
void Animator::SyncParameters() {
  if (!_controller) return;
  const auto& params = _controller->parameters();
  for (std::size_t i = _values.size(); i < params.size(); ++i)
    _values.push_back({params[i].defaultFloat, params[i].defaultInt, params[i].defaultBool});
}

// A missing parameter (index -1) and one of another type both warn and give null, so setters drop
// the value and getters return zero or false. The pointer leads into _values and holds only until
// that list grows or is cleared.
Animator::Value* Animator::Parameter(int index, Type type, std::string_view name) {
  if (!_controller) return nullptr;
  if (index < 0 || _controller->parameters()[static_cast<std::size_t>(index)].type != type) {
    _controller->WarnUnknownParameter(name);
    return nullptr;
  }
  SyncParameters();
  return &_values[static_cast<std::size_t>(index)];
}

const Animator::Value* Animator::Parameter(int index, Type type, std::string_view name) const {
  return const_cast<Animator*>(this)->Parameter(index, type, name);
}

namespace {
// The controller's index of a parameter looked up by name or by id, or -1.
int IndexOf(const std::shared_ptr<AnimatorController>& c, std::string_view name) {
  return c ? c->FindParameter(name) : -1;
}
int IndexOf(const std::shared_ptr<AnimatorController>& c, int id) { return c ? c->FindParameter(id) : -1; }
}  // namespace

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Parameter(IndexOf(_controller, name), Type::Float, name)) v->f = value;
}
void Animator::SetFloat(int id, float value) {
  if (Value* v = Parameter(IndexOf(_controller, id), Type::Float, "#" + std::to_string(id))) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Parameter(IndexOf(_controller, name), Type::Float, name);
  return v ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Parameter(IndexOf(_controller, name), Type::Int, name)) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Parameter(IndexOf(_controller, name), Type::Int, name);
  return v ? v->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Parameter(IndexOf(_controller, name), Type::Bool, name)) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  int index = IndexOf(_controller, name);
  // Triggers can be read as bools too, so the type to ask Parameter for is chosen first.
  bool trigger = index >= 0 && _controller->parameters()[static_cast<std::size_t>(index)].type == Type::Trigger;
  const Value* v = Parameter(index, trigger ? Type::Trigger : Type::Bool, name);
  return v && v->b;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Parameter(IndexOf(_controller, name), Type::Trigger, name)) v->b = true;
}
void Animator::SetTrigger(int id) {
  if (Value* v = Parameter(IndexOf(_controller, id), Type::Trigger, "#" + std::to_string(id))) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Parameter(IndexOf(_controller, name), Type::Trigger, name)) v->b = false;
}
void Animator::ResetTrigger(int id) {
  if (Value* v = Parameter(IndexOf(_controller, id), Type::Trigger, "#" + std::to_string(id))) v->b = false;
}

// A state without a clip counts as one second long, so its exit times are in seconds.
float Animator::StateLength(int state) const {
  const auto& clip = _controller->state(state).clip;
  return clip ? clip->length : 1.0f;
}

float Animator::StateSpeed(int state) const {
  const AnimatorState& s = _controller->state(state);
  float speed = s.speed;
  if (s.speedParameter >= 0 && static_cast<std::size_t>(s.speedParameter) < _values.size())
    speed *= _values[static_cast<std::size_t>(s.speedParameter)].f;
  return speed;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!_controller || _state < 0) return info;
  const AnimatorState& s = _controller->state(_state);
  float length = StateLength(_state);
  info.stateIndex = _state;
  info.name = s.name;
  info.length = length;
  // Not wrapped for loops: 3 seconds into a clip of 2 seconds gives 1.5. A length of zero counts
  // as finished.
  info.normalizedTime = length > 0.0f ? _time / length : 1.0f;
  info.speed = StateSpeed(_state);
  info.loop = s.clip && s.clip->loop;
  return info;
}

// Callers save _generation before running callbacks and ask this after each one. On false they
// must return without touching the state further.
bool Animator::StillCurrent(std::uint64_t generation) const {
  return generation == _generation && !IsMarkedForDestroy();
}

void Animator::Sample() {
  const auto& clip = _controller->state(_state).clip;
  if (!clip || clip->curves.empty()) return;
  // Must happen before the first write, or animated values would be taken for the original ones.
  if (!_restPoseCaptured) CaptureRestPose();
  clip->SampleAnimation(gameObject(), _time);
}

bool Animator::Enter(int state, float time) {
  _state = state;
  _time = time;
  // Only a start at exactly 0 lets FireEvents include an event that lies at 0.
  _fresh = time == 0.0f;
  std::uint64_t generation = ++_generation;
  // The new state's pose shows at once, also when it is entered after this frame's step.
  Sample();
  // A copy, since a callback may replace the controller and with it the list being walked.
  auto behaviours = _controller->state(state).behaviours;
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
  for (auto& b : behaviours) {
    b->OnStateEnter(*this, info, 0);
    if (!StillCurrent(generation)) return false;
  }
  return true;
}

// The state stays current while its exit callbacks run. False means one of them already moved the
// animator on, so the pending change is given up.
bool Animator::Leave() {
  std::uint64_t generation = _generation;
  auto behaviours = _controller->state(_state).behaviours;
  AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
  for (auto& b : behaviours) {
    b->OnStateExit(*this, info, 0);
    if (!StillCurrent(generation)) return false;
  }
  return true;
}

// Playing the current state again restarts it, exit and enter callbacks included. The time is a
// fraction of the length: 0.5 in a clip of 2 seconds starts at second 1.
void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!_controller) return;
  int target = _controller->FindState(stateName);
  if (target < 0) {
    Log::Warning("Animator of " + gameObject()->name() + ": no state named '" + std::string(stateName) + "'");
    return;
  }
  SyncParameters();
  if (_state >= 0 && !Leave()) return;
  Enter(target, normalizedTime * StateLength(target));
}

// All conditions must hold, and one with an invalid parameter index never does. As the time is not
// wrapped, an exit time of 0.75 in a loop stays reached in later cycles.
bool Animator::ConditionsHold(const AnimatorStateTransition& t, float normalizedTime) const {
  if (t.hasExitTime && normalizedTime < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameter < 0 || static_cast<std::size_t>(c.parameter) >= _values.size()) return false;
    const Value& v = _values[static_cast<std::size_t>(c.parameter)];
    Type type = _controller->parameters()[static_cast<std::size_t>(c.parameter)].type;
    // Bools and triggers become 1 or 0, so one switch serves all types.
    float number = type == Type::Float ? v.f : (type == Type::Int ? static_cast<float>(v.i) : (v.b ? 1.0f : 0.0f));
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = number != 0.0f; break;
      case AnimatorConditionMode::IfNot: holds = number == 0.0f; break;
      case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
      case AnimatorConditionMode::Less: holds = number < c.threshold; break;
      case AnimatorConditionMode::Equals: holds = number == c.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = number != c.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// ConditionsHold has already checked the indices used here. Triggers are cleared before any
// callback runs, so one that a callback sets again is kept. Callers pass a copy of the transition,
// because a callback may free the controller's list.
void Animator::TakeTransition(const AnimatorStateTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (_controller->parameters()[static_cast<std::size_t>(c.parameter)].type == Type::Trigger)
      _values[static_cast<std::size_t>(c.parameter)].b = false;
  if (Leave()) Enter(t.destination, 0.0f);
}

// Fires the events after from, up to and including to, so one on the border of two steps is not
// repeated. For a loop of 1 second with an event at 0.25, a step from 0.9 to 2.3 starts at cycle
// 0, passes over 0.25 and fires at 1.25 and 2.25.
void Animator::FireEvents(float from, float to) {
  const auto& clip = _controller->state(_state).clip;
  if (!clip || clip->events.empty()) return;
  float length = clip->length;
  struct Due {
    float at;
    std::size_t event;
  };
  std::vector<Due> due;
  for (std::size_t i = 0; i < clip->events.size(); ++i) {
    float e = clip->events[i].time;
    bool includeStart = _fresh && from == 0.0f;
    if (!clip->loop || length <= 0.0f) {
      if ((e > from || (includeStart && e == 0.0f)) && e <= to) due.push_back({e, i});
      continue;
    }
    // Every cycle of a looping clip has the event again.
    int k = std::max(0, static_cast<int>(std::floor((from - e) / length)));
    for (int n = 0; n < kMaxCyclesPerStep; ++n, ++k) {
      float at = e + static_cast<float>(k) * length;
      if (at > to) break;
      if (at > from || (includeStart && at == 0.0f)) due.push_back({at, i});
    }
  }
  if (due.empty()) return;
  // The list was built event by event, so sorting puts the cycles in time order; equal times keep
  // the clip's order.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  std::shared_ptr<const AnimationClip> keep = clip;  // a receiver may swap the controller
  std::uint64_t generation = _generation;
  for (const Due& d : due) {
    const AnimationEvent& event = keep->events[d.event];
    bool received = false;
    for (AnimationEventReceiver* r : gameObject()->GetComponents<AnimationEventReceiver>()) {
      auto* b = dynamic_cast<Behaviour*>(r);
      if (b && (!b->isActiveAndEnabled() || b->IsMarkedForDestroy())) continue;
      // The call stands left of || so that it is made even when an earlier receiver has answered.
      received = r->OnAnimationEvent(event) || received;
      if (!StillCurrent(generation)) return;
    }
    if (!received && std::find(_warnedEvents.begin(), _warnedEvents.end(), event.functionName) == _warnedEvents.end()) {
      _warnedEvents.push_back(event.functionName);
      Log::Warning("Animator of " + gameObject()->name() + ": the event '" + event.functionName + "' of clip '" +
                   keep->name + "' has no receiver");
    }
  }
}

void Animator::Step(float dt) {
  if (!_controller || _controller->states().empty()) return;
  SyncParameters();
  if (_state < 0) {
    int initial = _controller->defaultState();
    if (initial < 0 || initial >= static_cast<int>(_controller->states().size())) initial = 0;
    if (!Enter(initial, 0.0f)) return;
  }
  std::uint64_t generation = _generation;

  float from = _time;
  float to = from + dt * _speed * StateSpeed(_state);
  _time = to;
  Sample();
  // The pose is already written, so receivers see the new one. A step backwards fires nothing.
  if (to > from || (_fresh && to == from)) FireEvents(from, to);
  _fresh = false;
  if (!StillCurrent(generation)) return;

  auto behaviours = _controller->state(_state).behaviours;
  if (!behaviours.empty()) {
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    for (auto& b : behaviours) {
      b->OnStateUpdate(*this, info, 0);
      if (!StillCurrent(generation)) return;
    }
  }

  float length = StateLength(_state);
  float normalized = length > 0.0f ? _time / length : 1.0f;
  // Any-state transitions go first, and within each list the first that holds wins. The new state
  // starts to advance with the next step.
  for (const AnimatorStateTransition& t : _controller->anyStateTransitions()) {
    if (!ConditionsHold(t, normalized)) continue;
    AnimatorStateTransition chosen = t;
    TakeTransition(chosen);
    return;
  }
  for (const AnimatorStateTransition& t : _controller->state(_state).transitions) {
    if (!ConditionsHold(t, normalized)) continue;
    AnimatorStateTransition chosen = t;
    TakeTransition(chosen);
    return;
  }
}

}  // namespace engine
