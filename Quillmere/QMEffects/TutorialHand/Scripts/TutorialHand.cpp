/*
 * Drives one on-screen pointing hand: static operations find it through the singleton on each
 * call, and gestures are coroutines that change its position or scale frame by frame. The tap
 * variants share one pulse routine, and the two looping gestures yield tap and move routines one
 * after another, so each finishes before the next begins. The hand is looked up again after each
 * yield, since it may be gone by then. Two moves or two pulses running at once would overwrite
 * each other.
 */
#include "Quillmere/QMEffects/TutorialHand/Scripts/TutorialHand.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Quillmere/QMHelpers/Extensions/TransformExtensions.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timing/Time.h"
#include "engine/ui/Button.h"

namespace Quillmere::QMEffects::TutorialHand::Scripts {
namespace {

// The hand counts as there when closer than 1e-5 units.
constexpr float kArrivedSquared = 9.99999944e-11f;

// Removes a click listener when the routine that added it ends, however it ends (finished,
// stopped, or its owner gone), so a later click never reaches a routine that no longer exists.
class ClickListener {
 public:
  ClickListener(engine::Button* button, std::shared_ptr<bool> tapped) : _button(button) {
    _token = button->onClick.AddListener([tapped] { *tapped = true; });
  }
  ~ClickListener() { Remove(); }
  ClickListener(const ClickListener&) = delete;
  ClickListener& operator=(const ClickListener&) = delete;

  // Clearing the reference makes a second call do nothing, so AskToTap can call this early and the
  // destructor can still run it afterwards.
  void Remove() {
    if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(_token);
    _button = engine::Ref<engine::Button>();
  }

 private:
  engine::Ref<engine::Button> _button;
  engine::CallbackToken _token{};
};

}  // namespace

TutorialHand* TutorialHand::Hand(const char* operation) {
  TutorialHand* hand = Instance();
  if (!hand) engine::Log::Warning(std::string("TutorialHand: no hand in the scene; ") + operation + " does nothing");
  return hand;
}

// The hand starts hidden, unrotated and at scale 1 whatever the scene gave it; its position is
// left alone.
void TutorialHand::Awake() {
  Singleton::Awake();
  SetShown(false);
  transform()->SetRotation(0.0f);
  ApplyScale(1.0f);
}

void TutorialHand::SetShown(bool shown) {
  engine::SpriteRenderer* view = spriteView.Get();
  if (!view) return;
  // A sprite on the hand's own object is switched on its renderer: deactivating the hand would
  // end its routines.
  if (view->gameObject() == gameObject()) view->SetEnabled(shown);
  else view->gameObject()->SetActive(shown);
}

void TutorialHand::ApplyScale(float scale) {
  transform()->SetLocalScale({scale, scale, scale});
  _scale = scale;
}

void TutorialHand::Show() {
  if (TutorialHand* hand = Hand("Show")) hand->SetShown(true);
}

void TutorialHand::Hide() {
  if (TutorialHand* hand = Hand("Hide")) hand->SetShown(false);
}

void TutorialHand::SetPosition(engine::Vector3 position) {
  if (TutorialHand* hand = Hand("SetPosition")) hand->transform()->SetPosition(position);
}

void TutorialHand::SetRotation(float degrees) {
  if (TutorialHand* hand = Hand("SetRotation")) hand->transform()->SetRotation(degrees);
}

void TutorialHand::SetScale(float scale) {
  if (TutorialHand* hand = Hand("SetScale")) hand->ApplyScale(scale);
}

void TutorialHand::Reset() {
  if (TutorialHand* hand = Hand("Reset")) QMHelpers::Extensions::TransformExtensions::ResetLocal(*hand->transform());
}

engine::Coroutine TutorialHand::PlayAnimation(engine::Routine anim) {
  TutorialHand* hand = Hand("PlayAnimation");
  if (!hand) return {};
  // Stopping first also hides the hand, so `anim` has to show it itself, as AskToTap and
  // TapMoveAndRelease do; a bare Tap would pulse unseen.
  StopAnimation();
  hand->_animationRoutine = hand->StartCoroutine(std::move(anim));
  return hand->_animationRoutine;
}

void TutorialHand::StopAnimation() {
  TutorialHand* hand = Hand("StopAnimation");
  if (!hand) return;
  hand->StopCoroutine(hand->_animationRoutine);
  hand->SetShown(false);
}

// Time is added after each yield, so the first frame samples the start of the phase. A duration of
// 0 or less skips the loop, which also keeps the divisions below from dividing by zero.
// `operation` is kept as a bare pointer until the first step, so pass a string literal.
engine::Routine TutorialHand::Pulse(float duration, Condition condition, Phase phase, bool unscaled,
                                    const char* operation) {
  if (!Hand(operation)) co_return;
  float t = 0.0f;
  while (t < duration) {
    if (condition && !condition()) co_return;
    TutorialHand* hand = Instance();
    if (!hand) co_return;
    // With duration 0.5 and t 0.25, Whole samples the curve at 0.5, Press at 0.25 and Release at
    // 0.75, so a press followed by a release covers the same curve as one whole tap.
    float at = phase == Phase::Whole ? t / duration : t / (2.0f * duration) + (phase == Phase::Release ? 0.5f : 0.0f);
    float u = std::clamp(hand->tapCurve.Evaluate(at), 0.0f, 1.0f);
    // Blends from 1 to tapScale: with tapScale 0.9, u 0.5 gives 0.95 and u 1 gives 0.9.
    hand->ApplyScale(1.0f + (hand->tapScale - 1.0f) * u);
    co_yield nullptr;
    t += unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  }
}

engine::Routine TutorialHand::Tap(float duration, Condition condition) {
  return Pulse(duration, std::move(condition), Phase::Whole, false, "Tap");
}

engine::Routine TutorialHand::TapUnscaled(float duration, Condition condition) {
  return Pulse(duration, std::move(condition), Phase::Whole, true, "TapUnscaled");
}

engine::Routine TutorialHand::TapHold(float duration, Condition condition) {
  return Pulse(duration, std::move(condition), Phase::Press, false, "TapHold");
}

engine::Routine TutorialHand::TapRelease(float duration, Condition condition) {
  return Pulse(duration, std::move(condition), Phase::Release, false, "TapRelease");
}

engine::Routine TutorialHand::Move(engine::Vector3 target, float speed, Condition condition) {
  if (!Hand("Move")) co_return;
  for (;;) {
    TutorialHand* hand = Instance();
    if (!hand) co_return;
    engine::Vector3 at = hand->transform()->position();
    engine::Vector3 left = target - at;
    float remaining = left.sqrMagnitude();
    if (remaining < kArrivedSquared) co_return;
    if (condition && !condition()) co_return;
    float step = speed * 10.0f * engine::Time::deltaTime();
    // Lands exactly on the target when the step would reach or pass it, so the hand does not
    // overshoot. Speed 2 and a 0.02 s frame give a step of 0.4, whose square 0.16 is compared with
    // the squared distance. Squaring loses the sign, hence the test for a negative step.
    if (remaining == 0.0f || (step >= 0.0f && remaining <= step * step)) hand->transform()->SetPosition(target);
    else hand->transform()->SetPosition(at + left / std::sqrt(remaining) * step);
    co_yield nullptr;
  }
}

engine::Routine TutorialHand::AskToTap(engine::Button* button, engine::Vector3 offset, float duration) {
  if (!Hand("AskToTap")) co_return;
  if (!button) {
    engine::Log::Warning("TutorialHand: AskToTap without a button does nothing");
    co_return;
  }
  engine::Ref<engine::Button> target(button);
  auto tapped = std::make_shared<bool>(false);
  ClickListener listener(button, tapped);
  Show();
  SetPosition(button->transform()->position() + offset);
  // A destroyed button can no longer be pressed: the gesture ends as if it had been.
  Condition waiting = [tapped, target] { return !*tapped && static_cast<bool>(target); };
  for (;;) {
    unsigned long long frame = engine::Time::frameCount();
    // The pulse tests the same condition, so a click ends it at its next step rather than after
    // the full duration.
    engine::Routine pulse = Tap(duration, waiting);
    co_yield std::move(pulse);
    if (!waiting() || !Instance()) {
      listener.Remove();
      if (Instance()) Hide();
      co_return;
    }
    if (engine::Time::frameCount() == frame) co_yield nullptr;
  }
}

engine::Routine TutorialHand::TapMoveAndRelease(engine::Transform* start, engine::Transform* end, float speed,
                                                Condition condition, float tapDuration) {
  if (!Hand("TapMoveAndRelease")) co_return;
  engine::Ref<engine::Transform> from(start), to(end);
  Show();
  for (;;) {
    if (!Instance()) co_return;
    // An empty condition ends the gesture here, unlike in Tap or Move, where it sets no limit. A
    // round cut short ends here too: while the condition stays false, each remaining gesture
    // returns in its first step.
    if (!condition || !condition() || !from || !to) {
      Hide();
      co_return;
    }
    unsigned long long frame = engine::Time::frameCount();
    SetPosition(from->position());
    engine::Routine hold = TapHold(tapDuration, condition);
    co_yield std::move(hold);
    // The end may have been destroyed during the press; the release still runs, and the next
    // round's check then hides the hand.
    if (to) {
      engine::Routine glide = Move(to->position(), speed, condition);
      co_yield std::move(glide);
    }
    engine::Routine release = TapRelease(tapDuration, condition);
    co_yield std::move(release);
    if (engine::Time::frameCount() == frame) co_yield nullptr;
  }
}

}  // namespace Quillmere::QMEffects::TutorialHand::Scripts
