// The pointing hand on a fixed 1/60 s clock: taps on game and real time with their clamped curve
// and the scale they leave, glides, tapping over a button until a click through the event system,
// press-drag-release, rounds of no time, and a scene without a hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Quillmere/QMEffects/TutorialHand/Scripts/TutorialHand.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIFixture.h"

using namespace engine;
using Quillmere::QMEffects::TutorialHand::Scripts::TutorialHand;

namespace {

// Runs routines as the component that owns them.
struct Owner : Behaviour {};

// Builds one hand with a child sprite, and a separate owner for routines. A test can thus run a
// gesture on the owner through Run, or on the hand itself through PlayAnimation, and end the two
// independently.
class TutorialHandTest : public testing_support::UIFixture {
 protected:
  TutorialHandTest() {
    owner = GameObject::Create("Owner")->AddComponent<Owner>();
    handObject = GameObject::Create("Hand");
    // Inactive while it is put together, so the sprite and the curve are already set when the hand
    // is activated below.
    handObject->SetActive(false);
    // Neither value is a resting one, so the first test can tell that activation brings the scale
    // to 1 and the rotation to 0.
    handObject->transform()->SetLocalScale({3, 3, 3});
    handObject->transform()->SetRotation(45);
    sprite = GameObject::Create("Sprite", handObject->transform())->AddComponent<SpriteRenderer>();
    hand = handObject->AddComponent<TutorialHand>();
    hand->spriteView = sprite;
    // From the rest size to the full press over the whole tap.
    hand->tapCurve = AnimationCurve::Linear(0, 0, 1, 1);
    handObject->SetActive(true);
  }

  // Asks the sprite's object, not the hand's: hiding leaves the hand's own object active, so that
  // its routines go on.
  bool Shown() const { return sprite->gameObject()->activeInHierarchy(); }
  float HandScale() const { return handObject->transform()->localScale().x; }
  // The routine's first step runs inside this call, which is why tests may check positions, scale
  // or listeners before any Frame().
  Coroutine Run(Routine routine) { return owner->StartCoroutine(std::move(routine)); }

  Button* MakeButton(Vector2 at) {
    auto* b = AddImage("button", at, {300, 120})->gameObject()->AddComponent<Button>();
    // This listener is on the button from the start, so tests compare listener counts with the one
    // read after MakeButton, not with zero.
    b->onClick.AddListener([this] { ++clicks; });
    return b;
  }

  Owner* owner = nullptr;
  GameObject* handObject = nullptr;
  SpriteRenderer* sprite = nullptr;
  TutorialHand* hand = nullptr;
  int clicks = 0;
};

TEST_F(TutorialHandTest, TheHandStartsHiddenUprightAndAtScaleOne) {
  EXPECT_EQ(TutorialHand::Instance(), hand);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(handObject->activeSelf());
  EXPECT_EQ(handObject->transform()->rotation(), 0.0f);
  EXPECT_EQ(HandScale(), 1.0f);
  EXPECT_EQ(hand->Scale(), 1.0f);

  TutorialHand::Show();
  EXPECT_TRUE(Shown());
  TutorialHand::SetRotation(180);
  TutorialHand::SetRotation(180);
  EXPECT_EQ(handObject->transform()->rotation(), 180.0f) << "absolute, not added";
  TutorialHand::SetScale(0.5f);
  EXPECT_EQ(handObject->transform()->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(hand->Scale(), 0.5f);
  TutorialHand::SetPosition({1, 2, 0});
  TutorialHand::Reset();
  EXPECT_EQ(handObject->transform()->localPosition(), Vector3::zero());
  EXPECT_EQ(handObject->transform()->rotation(), 0.0f);
  EXPECT_EQ(hand->Scale(), 0.5f) << "Reset keeps the scale";
}

struct TapCase {
  const char* name;
  enum Kind { Tap, Hold, Release, Unscaled } kind;
  float duration;
  AnimationCurve curve;
  bool paused;
  int framesRunning;  // frames after the start step in which it is still running
  float lastScale;    // the scale it leaves
};

// Each case runs on a fresh fixture, so a curve or scale set for one case does not reach the next.
class TapTable : public TutorialHandTest, public testing::WithParamInterface<TapCase> {};

TEST_P(TapTable, ATapRunsForItsDurationAndLeavesItsLastScale) {
  const TapCase& c = GetParam();
  hand->tapCurve = c.curve;
  // A stored scale unlike 1 separates two rules: a tap of no time must leave 0.7 alone, while a
  // tap that runs must work from 1 and overwrite it.
  TutorialHand::SetScale(0.7f);
  if (c.paused) Time::SetTimeScale(0);
  Routine routine;
  switch (c.kind) {
    case TapCase::Tap: routine = TutorialHand::Tap(c.duration); break;
    case TapCase::Hold: routine = TutorialHand::TapHold(c.duration); break;
    case TapCase::Release: routine = TutorialHand::TapRelease(c.duration); break;
    case TapCase::Unscaled: routine = TutorialHand::TapUnscaled(c.duration); break;
  }
  Coroutine running = Run(std::move(routine));
  // Running is checked before each frame, so the last Frame() of the loop must be the one that
  // ends the tap. With 0 frames the loop is skipped and the tap must have ended in its start step.
  for (int i = 0; i < c.framesRunning; ++i) {
    EXPECT_TRUE(running.running()) << "frame " << i;
    Frame();
  }
  EXPECT_FALSE(running.running());
  EXPECT_NEAR(hand->Scale(), c.lastScale, 1e-4f);
  EXPECT_NEAR(HandScale(), c.lastScale, 1e-4f);
  // Further frames would reveal a late write to the scale after the routine's end.
  Frames(3);
  EXPECT_NEAR(hand->Scale(), c.lastScale, 1e-4f) << "it does not snap back";
  Time::SetTimeScale(1);
}

const AnimationCurve kRise = AnimationCurve::Linear(0, 0, 1, 1);
// 0.51 s: steps at 0 .. 30/60 apply a scale, the one at 31/60 ends.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapTable,
    testing::Values(
        TapCase{"ZeroDurationChangesNothing", TapCase::Tap, 0.0f, kRise, false, 0, 0.7f},
        TapCase{"NegativeDurationChangesNothing", TapCase::Tap, -1.0f, kRise, false, 0, 0.7f},
        TapCase{"ARiseEndsNearTheFullPress", TapCase::Tap, 0.51f, kRise, false, 31, 1.0f - 0.1f * (0.5f / 0.51f)},
        TapCase{"TheRestSizeIsOneNotTheStoredScale", TapCase::Tap, 0.51f, AnimationCurve::Constant(0, 1, 0), false, 31,
                1.0f},
        TapCase{"ValuesAboveOneAreClamped", TapCase::Tap, 0.51f, AnimationCurve::Constant(0, 1, 3), false, 31, 0.9f},
        TapCase{"ValuesBelowZeroAreClamped", TapCase::Tap, 0.51f, AnimationCurve::Constant(0, 1, -2), false, 31, 1.0f},
        TapCase{"HoldRunsTheFirstHalf", TapCase::Hold, 0.51f, kRise, false, 31, 1.0f - 0.1f * (0.5f / 1.02f)},
        TapCase{"ReleaseRunsTheSecondHalf", TapCase::Release, 0.51f, kRise, false, 31,
                1.0f - 0.1f * (0.5f / 1.02f + 0.5f)},
        TapCase{"UnscaledKeepsPulsingWhilePaused", TapCase::Unscaled, 0.51f, kRise, true, 31,
                1.0f - 0.1f * (0.5f / 0.51f)}),
    [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialHandTest, PausedGesturesStandStillButKeepTestingTheirCondition) {
  Time::SetTimeScale(0);
  int tests = 0;
  bool go = true;
  // Counts its own calls; true means that the gesture goes on.
  auto condition = [&] {
    ++tests;
    return go;
  };
  TutorialHand::SetPosition({0, 0, 0});
  Coroutine tap = Run(TutorialHand::Tap(0.5f, condition));
  Coroutine move = Run(TutorialHand::Move({5, 0, 0}, 1, condition));
  Frames(120);
  EXPECT_TRUE(tap.running());
  EXPECT_TRUE(move.running());
  EXPECT_EQ(hand->Scale(), 1.0f);
  EXPECT_EQ(handObject->transform()->position(), Vector3::zero());
  // Two routines, each testing once in its start step and once in each of the 120 frames: 242 in
  // all.
  EXPECT_EQ(tests, 2 * 121);
  // With game time still stopped, only the condition can end the two routines, and it must do so
  // at their next step.
  go = false;
  Frame();
  EXPECT_FALSE(tap.running());
  EXPECT_FALSE(move.running());
  Time::SetTimeScale(1);
}

TEST_F(TutorialHandTest, MoveGlidesTenUnitsASecondAndLandsExactly) {
  Frame();  // so that the start step has a frame's delta
  TutorialHand::SetPosition({0, 0, 0});
  Coroutine move = Run(TutorialHand::Move({0.95f, 0, 0}, 1));
  // Speed 1 is ten units a second, or 1/6 a step. The start step reaches 0.167 and four frames
  // more 0.833; the next would reach 1.0, beyond the target, so it lands on 0.95 exactly.
  EXPECT_NEAR(handObject->transform()->position().x, 1.0f / 6.0f, 1e-5f);
  Frames(4);
  EXPECT_NEAR(handObject->transform()->position().x, 5.0f / 6.0f, 1e-5f);
  Frame();
  EXPECT_EQ(handObject->transform()->position(), (Vector3{0.95f, 0, 0}));
  EXPECT_TRUE(move.running()) << "it ends at its next step";
  Frame();
  EXPECT_FALSE(move.running());

  // At the target already (closer than 1e-5): it ends in its start step, without a frame.
  Coroutine again = Run(TutorialHand::Move({0.95f, 0.000009f, 0}, 1));
  EXPECT_FALSE(again.running());
}

TEST_F(TutorialHandTest, PlayAnimationHidesFirstAndStopAnimationStopsAndHides) {
  TutorialHand::StopAnimation();  // nothing started yet: it only hides
  TutorialHand::Show();
  // Ten seconds is far longer than this test runs, so a routine found ended was stopped and did
  // not run out.
  Coroutine first = TutorialHand::PlayAnimation(TutorialHand::TapUnscaled(10));
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(first.running());
  TutorialHand::Show();
  Coroutine second = TutorialHand::PlayAnimation(TutorialHand::TapUnscaled(10));
  EXPECT_FALSE(first.running()) << "the next one stops the last";
  EXPECT_TRUE(second.running());
  // Hidden, the hand's own routine goes on.
  Frames(2);
  EXPECT_TRUE(second.running());
  TutorialHand::Show();
  TutorialHand::StopAnimation();
  EXPECT_FALSE(second.running());
  EXPECT_FALSE(Shown());
  TutorialHand::StopAnimation();  // an ended one again: harmless
}

TEST_F(TutorialHandTest, ASpriteOnTheHandsOwnObjectIsSwitchedWithoutEndingItsRoutines) {
  auto* own = handObject->AddComponent<SpriteRenderer>();
  // With the sprite on the object that runs the routines, hiding has to switch the renderer's
  // enabled flag. Deactivating the object would end the pulse that PlayAnimation starts.
  hand->spriteView = own;
  TutorialHand::Show();
  Coroutine pulse = TutorialHand::PlayAnimation(TutorialHand::Tap(10));
  EXPECT_FALSE(own->enabled());
  EXPECT_TRUE(handObject->activeSelf());
  Frame();
  EXPECT_TRUE(pulse.running());
  TutorialHand::Show();
  EXPECT_TRUE(own->enabled());
}

TEST_F(TutorialHandTest, AskToTapPulsesOverTheButtonUntilItIsClicked) {
  Button* button = MakeButton({200, -300});
  std::size_t listeners = button->onClick.listenerCount();
  TutorialHand::SetRotation(180);
  Coroutine ask = Run(TutorialHand::AskToTap(button, {-1, 0.5f, 0}, 0.25f));
  EXPECT_TRUE(Shown());
  // Copied now, because the button is moved later and the hand must still be at this first place
  // plus the offset.
  Vector3 at = button->transform()->position();
  EXPECT_EQ(handObject->transform()->position(), (Vector3{at.x - 1, at.y + 0.5f, at.z}));
  EXPECT_EQ(handObject->transform()->rotation(), 180.0f) << "it does not turn the hand";
  EXPECT_EQ(button->onClick.listenerCount(), listeners + 1);

  // Pulses back to back, over many.
  Frames(100);
  // 100 frames are about 1.67 s, room for some six pulses of 0.25 s, so the routine is seen to
  // pass from one pulse into the next.
  EXPECT_TRUE(ask.running());
  EXPECT_TRUE(Shown());
  // The button moving later does not move the hand.
  button->transform()->SetPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(handObject->transform()->position(), (Vector3{at.x - 1, at.y + 0.5f, at.z}));

  // Paused, a click still ends it, and still reaches the button's own listener.
  Time::SetTimeScale(0);
  // This is the fixture's pointer tap, not TutorialHand::Tap. It hits because the button has just
  // been moved to the origin.
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ask.running());
  EXPECT_FALSE(Shown());
  // The listener that AskToTap added is gone, while the button's own one stays.
  EXPECT_EQ(button->onClick.listenerCount(), listeners);
  Time::SetTimeScale(1);
}

TEST_F(TutorialHandTest, AStoppedAskToTapLeavesNothingForALaterClick) {
  Button* button = MakeButton({0, 0});
  std::size_t listeners = button->onClick.listenerCount();
  TutorialHand::PlayAnimation(TutorialHand::AskToTap(button, {}, 1));
  Frames(3);
  EXPECT_EQ(button->onClick.listenerCount(), listeners + 1);
  // The count is checked with no frame in between: stopping must itself remove the listener, since
  // a stopped routine gets no further step in which to do it.
  TutorialHand::StopAnimation();
  EXPECT_EQ(button->onClick.listenerCount(), listeners);
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);

  // Ended with its owner: the same.
  Owner* other = GameObject::Create("Other")->AddComponent<Owner>();
  // Run by another object, this routine is out of StopAnimation's reach and ends only through the
  // destruction of its owner.
  other->StartCoroutine(TutorialHand::AskToTap(button, {}, 1));
  EXPECT_EQ(button->onClick.listenerCount(), listeners + 1);
  Destroy(other->gameObject());
  Frame();
  EXPECT_EQ(button->onClick.listenerCount(), listeners);
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
}

TEST_F(TutorialHandTest, ADestroyedButtonEndsAskToTap) {
  Button* button = MakeButton({0, 0});
  // No click can come once the button is destroyed, so the routine has to notice the loss itself,
  // end and hide the hand.
  Coroutine ask = Run(TutorialHand::AskToTap(button, {}, 1));
  Frames(2);
  Destroy(button->gameObject());
  Frames(2);
  EXPECT_FALSE(ask.running());
  EXPECT_FALSE(Shown());
}

TEST_F(TutorialHandTest, RoundsOfNoTimeWaitAFrameEach) {
  Button* button = MakeButton({0, 0});
  // A tap of zero or negative duration ends in its start step, without waiting. Repeating it with
  // no wait between rounds would never return from the first step, and the test would hang here.
  for (float duration : {0.0f, -1.0f}) {
    Coroutine ask = Run(TutorialHand::AskToTap(button, {}, duration));
    Frames(3);
    EXPECT_TRUE(ask.running());
    EXPECT_TRUE(Shown());
    Tap({0, 0});
    EXPECT_FALSE(ask.running());
  }

  // Press, glide and release of no time at one place: one round a frame while the condition holds.
  GameObject* spot = GameObject::Create("Spot");
  int tests = 0;
  // True for the first 40 calls and false from the 41st, so the drag ends by count and not by
  // time.
  auto condition = [&] { return ++tests <= 40; };
  // The same spot at both ends and a press time of 0 leave no phase that takes time by itself.
  Coroutine drag = Run(TutorialHand::TapMoveAndRelease(spot->transform(), spot->transform(), 1, condition, 0));
  EXPECT_TRUE(drag.running());
  EXPECT_TRUE(Shown());
  int before = tests;
  Frame();
  // At least one test shows that the rounds go on; the upper bound shows that a frame does not run
  // many of them.
  EXPECT_GT(tests, before);
  EXPECT_LT(tests - before, 5) << "a few tests a round, not a spin";
  // At one or more tests a frame, the 41st falls within these frames.
  Frames(40);
  EXPECT_FALSE(drag.running());
  EXPECT_FALSE(Shown());
}

TEST_F(TutorialHandTest, TapMoveAndReleasePressesGlidesAndReleasesWhileTheConditionHolds) {
  GameObject* from = GameObject::Create("From");
  from->transform()->SetPosition({-1, 0, 0});
  GameObject* to = GameObject::Create("To");
  to->transform()->SetPosition({1, 0, 0});
  bool go = true;
  Frame();
  // 0.21 s a press and a release (13 frames each); the glide of 2 units at 9 a second takes 14.
  Coroutine drag = Run(TutorialHand::TapMoveAndRelease(
      from->transform(), to->transform(), 0.9f, [&] { return go; }, 0.21f));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(handObject->transform()->position(), (Vector3{-1, 0, 0}));
  // Counted from the start step, the press ends at frame 13 (13/60 s is the first step past 0.21
  // s), one after this check.
  Frames(12);
  EXPECT_EQ(handObject->transform()->position(), (Vector3{-1, 0, 0})) << "pressing";
  EXPECT_LT(hand->Scale(), 1.0f);
  // Frame 26. The glide took its first step of 0.15 at frame 13, and 2 / 0.15 needs 14 steps, so
  // it lands in this very frame.
  Frames(14);
  EXPECT_EQ(handObject->transform()->position(), (Vector3{1, 0, 0})) << "landed";
  // Frame 39. The release began at frame 27, after the landing, and ends at frame 40, where the
  // next round puts the hand back at the start.
  Frames(13);
  EXPECT_EQ(handObject->transform()->position(), (Vector3{1, 0, 0})) << "releasing";
  Frame();
  EXPECT_EQ(handObject->transform()->position(), (Vector3{-1, 0, 0})) << "the next round";
  EXPECT_TRUE(drag.running());
  // Set just after a new press has begun, so the condition must also cut a round short and not
  // only be asked between rounds.
  go = false;
  Frame();
  EXPECT_FALSE(drag.running());
  EXPECT_FALSE(Shown());

  // False from the start: shown and hidden again in its start step.
  Coroutine never = Run(TutorialHand::TapMoveAndRelease(from->transform(), to->transform(), 1, [] { return false; }));
  EXPECT_FALSE(never.running());
  EXPECT_FALSE(Shown());
}

// Uses a bare engine in place of the fixture, because the fixture always creates a hand.
TEST(TutorialHandWithoutAHandTest, EveryOperationWarnsAndDoesNothing) {
  // Declared before the engine and therefore destroyed after it, so the capture outlives
  // everything that may log.
  testing_support::LogCapture log;
  Engine engine;
  auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
  auto* button = GameObject::Create("Button")->AddComponent<Button>();
  TutorialHand::Show();
  TutorialHand::SetPosition({1, 1, 0});
  TutorialHand::SetRotation(90);
  TutorialHand::SetScale(2);
  TutorialHand::Reset();
  TutorialHand::StopAnimation();
  // Without a hand a routine must finish in its start step, so the coroutine handed back is
  // already over.
  EXPECT_FALSE(TutorialHand::PlayAnimation(TutorialHand::Tap()).running());
  EXPECT_FALSE(owner->StartCoroutine(TutorialHand::Tap(1)).running());
  EXPECT_FALSE(owner->StartCoroutine(TutorialHand::Move({1, 0, 0}, 1)).running());
  EXPECT_FALSE(owner->StartCoroutine(TutorialHand::AskToTap(button, {}, 1)).running());
  // AskToTap has to find the hand missing before it adds its listener, or the button would keep
  // one that nothing removes.
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no hand in the scene; AskToTap does nothing"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no hand in the scene; Show does nothing"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
