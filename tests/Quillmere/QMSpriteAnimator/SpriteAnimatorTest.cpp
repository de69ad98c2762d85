/*
 * Checks how SpriteAnimator steps through lists of sprites, shows them in a SpriteRenderer and
 * fires a trigger on an Animator when a list wraps. Two tables of direct calls drive the component
 * without running a frame, comparing the shown sprite, the index and the trigger. Another case
 * leaves the stepping to clip events and the choice of list to state behaviours, over nine frames.
 * Set-up faults are expected as warnings in the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Quillmere/QMSpriteAnimator/AnimationBehavior/SpriteAnimatorAnimationSelector.h"
#include "Quillmere/QMSpriteAnimator/SpriteAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;
using Quillmere::QMHelpers::AnimationBehaviours::SpriteAnimatorAnimationSelector;
using Quillmere::QMHelpers::Component::SpriteAnimation;
using Quillmere::QMHelpers::Component::SpriteAnimator;

namespace {

using SpritePtr = std::shared_ptr<const Sprite>;

// Only the name matters, as Shown and the expected values identify a sprite by it.
SpritePtr MakeSprite(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

// Frames named prefix0, prefix1, ...
std::vector<SpritePtr> MakeFrames(const std::string& prefix, int count) {
  std::vector<SpritePtr> frames;
  for (int i = 0; i < count; ++i) frames.push_back(MakeSprite(prefix + std::to_string(i)));
  return frames;
}

class SpriteAnimatorTest : public testing_support::EngineFixture {
 protected:
  SpriteAnimatorTest() {
    controller = std::make_shared<AnimatorController>("Sprites");
    controller->AddTrigger("End");
    controller->AddState("Idle");
    go = GameObject::Create("animated");
    view = go->AddComponent<SpriteRenderer>();
    animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    sprites = go->AddComponent<SpriteAnimator>();
    sprites->animator = animator;
    sprites->spriteView = view;
  }

  std::string Shown() const { return view->sprite() ? view->sprite()->name : "none"; }
  // Whether the end trigger was fired since the last look.
  bool Fired() {
    // Idle has no transition that would use the trigger up, so it is cleared here. Otherwise one
    // firing would count for the later steps as well.
    bool fired = animator->GetBool("End");
    animator->ResetTrigger("End");
    return fired;
  }

  std::shared_ptr<AnimatorController> controller;
  GameObject* go;
  SpriteRenderer* view;
  Animator* animator;
  SpriteAnimator* sprites;
};

// One call and what must hold right after it. `shown` and `index` can disagree, because a wrap or
// a reset moves the index and leaves the sprite.
struct Step {
  const char* op;  // select N, next, prev, first, last, reset (SetAnimations with the same lists)
  const char* shown;
  int index;
  bool fired = false;
};

// `frames` and `trigger` describe the first list only; the second has two frames and no end
// trigger.
struct Sequence {
  const char* name;
  int frames;
  bool trigger;
  std::vector<Step> steps;
};

// Stepping past the last frame sets the index to 0, fires the trigger and keeps the last sprite,
// so the step after it shows frame 1: a3 at index 3, a3 at index 0, then a1. A single frame wraps,
// and so fires, on each step. Stepping back from 0 goes to the last frame and fires nothing.
TEST_F(SpriteAnimatorTest, StepsThroughItsFramesAsTold) {
  const Sequence sequences[] = {
      {"FourFramesWithTrigger",
       4,
       true,
       {{"select 0", "a0", 0},
        {"next", "a1", 1},
        {"next", "a2", 2},
        {"next", "a3", 3},
        {"next", "a3", 0, true},
        {"next", "a1", 1}}},
      // Frame 0 is not shown again after the first pass.
      {"FourFramesWithoutTrigger",
       4,
       false,
       {{"select 0", "a0", 0},
        {"next", "a1", 1},
        {"next", "a2", 2},
        {"next", "a3", 3},
        {"next", "a3", 0},
        {"next", "a1", 1},
        {"next", "a2", 2},
        {"next", "a3", 3},
        {"next", "a3", 0}}},
      {"OneFrameWithTrigger", 1, true, {{"select 0", "a0", 0}, {"next", "a0", 0, true}, {"next", "a0", 0, true}}},
      {"OneFrameWithoutTrigger", 1, false, {{"select 0", "a0", 0}, {"next", "a0", 0}, {"prev", "a0", 0}}},
      {"PreviousFromZeroAndFromK",
       4,
       true,
       {{"select 0", "a0", 0}, {"prev", "a3", 3}, {"prev", "a2", 2}, {"next", "a3", 3}, {"first", "a0", 0}}},
      {"LastThenAWrap", 4, true, {{"select 0", "a0", 0}, {"last", "a3", 3}, {"next", "a3", 0, true}}},
      {"SelectingTheSecondList",
       4,
       true,
       {{"select 1", "b0", 0}, {"next", "b1", 1}, {"next", "b1", 0}, {"next", "b1", 1}}},
      // Both indices go back to 0 and the shown sprite stays until the next step.
      {"SetAnimationsResetsWithoutShowing",
       4,
       true,
       {{"select 1", "b0", 0}, {"next", "b1", 1}, {"reset", "b1", 0}, {"next", "a1", 1}}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    std::vector<SpriteAnimation> lists{SpriteAnimation(MakeFrames("a", s.frames), s.trigger ? "End" : ""),
                                       SpriteAnimation(MakeFrames("b", 2))};
    // One component serves all the sequences. New lists put its indices back to 0, and clearing
    // the view removes the sprite left by the sequence before.
    sprites->SetAnimations(lists);
    view->SetSprite(nullptr);
    for (const Step& step : s.steps) {
      SCOPED_TRACE(step.op);
      std::string op = step.op;
      // An op with an argument is matched by its start, and the number follows the seven
      // characters of "select ".
      if (op.rfind("select ", 0) == 0) sprites->SelectAnimation(std::stoi(op.substr(7)));
      else if (op == "next") sprites->NextSprite();
      else if (op == "prev") sprites->PreviousSprite();
      else if (op == "first") sprites->FirstSprite();
      else if (op == "last") sprites->LastSprite();
      else if (op == "reset") sprites->SetAnimations(lists);
      EXPECT_EQ(Shown(), step.shown);
      EXPECT_EQ(sprites->Index(), step.index);
      EXPECT_EQ(Fired(), step.fired);
    }
  }
  // Wrapping, stepping back and setting lists again are normal use, so no sequence may log a
  // warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// The usual wiring: each state selects its list on entry, the clip's events step the frames, and
// the end trigger leads to the next state.
TEST_F(SpriteAnimatorTest, ClipEventsStepTheFramesAndTheEndTriggerMovesTheStateMachineOn) {
  auto tick = std::make_shared<AnimationClip>();
  tick->name = "Tick";
  tick->length = 0.1f;
  tick->loop = true;
  // The events find the method by its name as text, so renaming NextSprite would stop the frames
  // without a compile error.
  tick->events = {{0.025f, "NextSprite", 0, 0, {}}, {0.075f, "NextSprite", 0, 0, {}}};
  auto walkJump = std::make_shared<AnimatorController>("WalkJump");
  walkJump->AddTrigger("WalkDone");
  int walk = walkJump->AddState("Walk", tick);
  int jump = walkJump->AddState("Jump");
  walkJump->AddCondition(walkJump->AddTransition(walk, jump), AnimatorConditionMode::If, "WalkDone");
  auto selectWalk = std::make_shared<SpriteAnimatorAnimationSelector>();
  auto selectJump = std::make_shared<SpriteAnimatorAnimationSelector>();
  // The other selector keeps its default index, which picks the first list.
  selectJump->animationIndex = 1;
  walkJump->AddBehaviour(walk, selectWalk);
  walkJump->AddBehaviour(jump, selectJump);
  // This replaces the fixture's controller, so the end trigger must now be WalkDone, a parameter
  // of the new one.
  animator->SetRuntimeAnimatorController(walkJump);
  sprites->SetAnimations({SpriteAnimation(MakeFrames("w", 3), "WalkDone"), SpriteAnimation(MakeFrames("j", 2))});

  // A second animator of the same controller: the selectors keep nothing of either.
  auto* other = GameObject::Create("other");
  auto* otherView = other->AddComponent<SpriteRenderer>();
  auto* otherAnimator = other->AddComponent<Animator>();
  otherAnimator->SetRuntimeAnimatorController(walkJump);
  auto* otherSprites = other->AddComponent<SpriteAnimator>();
  otherSprites->animator = otherAnimator;
  otherSprites->spriteView = otherView;
  // Five frames do not wrap within the run, so this animator must stay in Walk while the first
  // moves on. Both use the same selector objects, so anything a selector kept from one would show
  // in the other.
  otherSprites->SetAnimations({SpriteAnimation(MakeFrames("x", 5), "WalkDone"), SpriteAnimation(MakeFrames("y", 2))});

  std::vector<std::string> shown, otherShown;
  // At the third event w2 is the last frame, so the wrap alone would leave it showing; j0 appears
  // because Jump is entered before the frame ends. Jump has no clip, so nothing steps j0 on.
  for (int i = 0; i < 9; ++i) {
    Frame();
    shown.push_back(Shown());
    otherShown.push_back(otherView->sprite()->name);
  }
  // Events at 0.025 and 0.075 s of every 0.1 s: frames 2, 5, 8. The third is the wrap: the
  // trigger fires and Jump selects its list in the same step.
  EXPECT_EQ(shown, (std::vector<std::string>{"w0", "w1", "w1", "w1", "w2", "w2", "w2", "j0", "j0"}));
  EXPECT_EQ(otherShown, (std::vector<std::string>{"x0", "x1", "x1", "x1", "x2", "x2", "x2", "x3", "x3"}));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Jump");
  EXPECT_EQ(otherAnimator->GetCurrentAnimatorStateInfo().name, "Walk");
}

// Set-up faults warn and leave everything as it was; nothing divides by zero or reads past a list.
TEST_F(SpriteAnimatorTest, ASetUpFaultWarnsAndDoesNothing) {
  // An `op` starting with "unview " or "unanimate " first takes away the view or the animator,
  // then runs the rest. `warning` need only be part of the logged text.
  struct Case {
    const char* name;
    std::vector<SpriteAnimation> lists;
    const char* op;
    const char* warning;
    int index;  // after the op
    bool fired;
  };
  const Case cases[] = {
      {"EmptyFrameList",
       {SpriteAnimation(std::vector<SpritePtr>{}, "End")},
       "next",
       "animation 0 has no frames",
       0,
       false},
      {"PreviousOnAnEmptyList", {SpriteAnimation()}, "prev", "animation 0 has no frames", 0, false},
      {"LastOnAnEmptyList", {SpriteAnimation()}, "last", "animation 0 has no frames", 0, false},
      {"NoLists", {}, "next", "animation 0 is not among its 0", 0, false},
      {"SelectOutside", {SpriteAnimation(MakeFrames("a", 2))}, "select 5", "SelectAnimation(5) does nothing", 0, false},
      {"SelectNegative",
       {SpriteAnimation(MakeFrames("a", 2))},
       "select -1",
       "SelectAnimation(-1) does nothing",
       0,
       false},
      {"SelectAnEmptyList",
       {SpriteAnimation(MakeFrames("a", 2)), SpriteAnimation()},
       "select 1",
       "has no frames",
       0,
       false},
      // Without a sprite view the index still moves.
      {"NoSpriteView", {SpriteAnimation(MakeFrames("a", 2))}, "unview next", "no sprite view", 1, false},
      // Without an animator the trigger is dropped and the last frame still shows.
      {"NoAnimator",
       {SpriteAnimation(MakeFrames("a", 1), "End")},
       "unanimate next",
       "no animator to fire 'End'",
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // Put back for each case, as the one before may have cleared them.
    sprites->animator = animator;
    sprites->spriteView = view;
    // The first three cases expect the same text once each, so setting new lists must let a
    // warning be given again.
    sprites->SetAnimations(c.lists);
    // A known sprite tells a view left alone from one that was cleared.
    auto marker = MakeSprite("before");
    view->SetSprite(marker);
    std::string op = c.op;
    if (op.rfind("unview ", 0) == 0) {
      sprites->spriteView = nullptr;
      op = op.substr(7);
    }
    if (op.rfind("unanimate ", 0) == 0) {
      sprites->animator = nullptr;
      op = op.substr(10);
    }
    for (int repeat = 0; repeat < 2; ++repeat) {
      if (op.rfind("select ", 0) == 0) sprites->SelectAnimation(std::stoi(op.substr(7)));
      else if (op == "next") sprites->NextSprite();
      else if (op == "prev") sprites->PreviousSprite();
      else if (op == "last") sprites->LastSprite();
      // Checked after the first run only, because without a view the index still moves: to 1, then
      // back to 0 in a list of two.
      if (repeat == 0) {
        EXPECT_EQ(sprites->Index(), c.index);
        // A refused selection keeps the old one, also when the index is valid but its list is
        // empty.
        EXPECT_EQ(sprites->SelectedAnimation(), 0);
      }
    }
    // Nothing was shown before this step, so a0 must come from the wrap itself: it sets the last
    // frame and does not merely leave the view alone.
    if (op == "next" && std::string(c.name) == "NoAnimator") EXPECT_EQ(view->sprite()->name, "a0");
    else EXPECT_EQ(view->sprite(), marker) << "nothing shown";
    // This reads the fixture's own animator, so it works even when the component has lost its
    // reference.
    EXPECT_EQ(Fired(), c.fired);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "once, not on every step";
  }
}

TEST_F(SpriteAnimatorTest, ASelectorWithoutASpriteAnimatorWarnsAndDoesNothing) {
  auto withSelector = std::make_shared<AnimatorController>("Bare");
  int state = withSelector->AddState("Show");
  withSelector->AddBehaviour(state, std::make_shared<SpriteAnimatorAnimationSelector>());
  auto* bare = GameObject::Create("bare")->AddComponent<Animator>();
  bare->SetRuntimeAnimatorController(withSelector);
  // Show is entered in this frame, which runs the selector. The warning names the object, the
  // index and the state, and the state machine carries on in Show.
  Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "bare has no SpriteAnimator to select animation 0 on entering Show"));
  EXPECT_EQ(bare->GetCurrentAnimatorStateInfo().name, "Show");
}

}  // namespace
