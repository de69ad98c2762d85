/*
 * Lets pooled coins go back by themselves, through a component that waits for game time or through
 * a behaviour on an animator state that is left. A test fills a pool from a prefab, takes a coin
 * with Get, steps frames, then looks at the coin's active flag, the queue length and the
 * OnAddToPool notes in the fixture's journal. The journal is not cleared between takings, so
 * Returns gives the total for the test. Both halves also return a coin early and take it again,
 * because a wait from the former taking must not end the new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Quillmere/QMObjectPooler/Helpers/AnimationBehaviours/AddToPoolOnExit.h"
#include "Quillmere/QMObjectPooler/Helpers/Components/AddToPoolAfterSeconds.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Camera.h"
#include "tests/Quillmere/QMObjectPooler/PoolFixture.h"

using namespace engine;
using PoolSamples::Coin;
using Quillmere::QMObjectPooler::Helpers::AnimationBehaviours::AddToPoolOnExit;
using Quillmere::QMObjectPooler::Helpers::Components::AddToPoolAfterSeconds;

namespace {

// Has no behaviour of its own; it stands beside the camera in the exit tests. The case that
// destroys it expects the delayed return to fail with the same warning as a lost camera.
class Host : public Behaviour {};

class ReturnersTest : public testing_support::PoolFixture {
 protected:
  // Counts exact matches, so the prefabs must name their object "coin" and the copies must keep
  // that name.
  int Returns() const { return static_cast<int>(std::count(journal.begin(), journal.end(), "coin.OnAddToPool")); }
  // A return deactivates the coin without destroying it, so the pointer from Get can still be
  // asked afterwards.
  bool Out(const Coin* coin) const { return coin->gameObject()->activeSelf(); }
};

// --- AddToPoolAfterSeconds -------------------------------------------------------------------

class AfterSecondsTest : public ReturnersTest {
 protected:
  // A coin that gives itself back `duration` seconds after each activation.
  Prefab TimedCoin(float duration, bool wired = true) {
    // The builder uses the fixture's journal through this, so the prefab must not be run after the
    // fixture is gone. With wired false the returner keeps its default poolingBehaviour.
    return Prefab("coin", [this, duration, wired] {
      auto* go = GameObject::Create("coin");
      auto* coin = go->AddComponent<Coin>(&journal);
      auto* returner = go->AddComponent<AddToPoolAfterSeconds>();
      if (wired) returner->poolingBehaviour = coin;
      returner->duration = duration;
      return go;
    });
  }
};

// At 1/60 s a frame, 60 + 58 = 118 running frames make 1.97 s and 121 make 2.02 s; the 120 paused
// ones add nothing. Checking on both sides of 2 s keeps float rounding from deciding the result.
TEST_F(AfterSecondsTest, ACopyGoesBackAfterTheDurationOfGameTimeAndStaysOutWhilePaused) {
  MakePooler({{nullptr, TimedCoin(2.0f), 1}});
  Coin* coin = ObjectPooler::Get<Coin>();
  Frames(60);
  Time::SetTimeScale(0.0f);
  Frames(120);
  EXPECT_TRUE(Out(coin)) << "paused";
  Time::SetTimeScale(1.0f);
  Frames(58);
  EXPECT_TRUE(Out(coin)) << "1.97 s";
  Frames(3);
  EXPECT_FALSE(Out(coin)) << "2.02 s";
  EXPECT_EQ(Waiting<Coin>(), 1u);
  EXPECT_EQ(Returns(), 1);
}

TEST_F(AfterSecondsTest, AnEarlyReturnEndsTheWaitAndTheNextTakingWaitsInFull) {
  MakePooler({{nullptr, TimedCoin(2.0f), 1}});
  Coin* coin = ObjectPooler::Get<Coin>();
  Frames(60);
  coin->AddToPool();  // by other code, after 1 s
  // This reaches frame 150, or 2.5 s after the taking, so a wait that outlived the return would
  // have raised the count to 2.
  Frames(90);
  EXPECT_EQ(Returns(), 1) << "no second return at 2 s";
  ASSERT_EQ(ObjectPooler::Get<Coin>(), coin);
  // 118 frames from the second taking are 1.97 s. Had the first 60 frames been carried over, the
  // coin would be back after about 60 more.
  Frames(118);
  EXPECT_TRUE(Out(coin));
  Frames(3);
  EXPECT_FALSE(Out(coin));
  EXPECT_EQ(Returns(), 2);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AfterSecondsTest, ACopyClonedForAnEmptyQueueGoesBackToo) {
  // With initCount 0 the queue is empty and Get must clone. The wait of 0.5 s is 30 frames, so 32
  // leave two to spare, and the clone then waits in the queue like a prefilled copy.
  MakePooler({{nullptr, TimedCoin(0.5f), 0}});
  Coin* coin = ObjectPooler::Get<Coin>();
  Frames(32);
  EXPECT_FALSE(Out(coin));
  EXPECT_EQ(Waiting<Coin>(), 1u);
}

TEST_F(AfterSecondsTest, WithoutAPooledComponentNothingIsGivenBack) {
  MakePooler({{nullptr, TimedCoin(0.5f, false), 1}});
  Coin* coin = ObjectPooler::Get<Coin>();
  Frames(60);
  EXPECT_TRUE(Out(coin));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AfterSecondsTest, ATimerOnAnotherObjectLeavesACopyTakenOutAgainAlone) {
  MakePooler({{nullptr, Template<Coin>("coin"), 1}});
  Coin* coin = ObjectPooler::Get<Coin>();
  // On its own object the timer stays active when the coin is returned, so deactivation of the
  // coin cannot stop its wait.
  auto* timer = GameObject::Create("timer")->AddComponent<AddToPoolAfterSeconds>();
  timer->poolingBehaviour = coin;
  timer->duration = 0.5f;  // the wait began with this taking
  Frames(10);
  coin->AddToPool();
  ASSERT_EQ(ObjectPooler::Get<Coin>(), coin);
  // 10 + 30 frames are 0.67 s, past the timer's 0.5 s. The one return counted below is the
  // explicit AddToPool.
  Frames(30);
  EXPECT_TRUE(Out(coin)) << "the new taking is not the timer's to end";
  EXPECT_EQ(Returns(), 1);
}

// --- AddToPoolOnExit -------------------------------------------------------------------------

class OnExitTest : public ReturnersTest {
 protected:
  void SetUp() override {
    camera = GameObject::Create("camera");
    camera->AddComponent<Camera>();
    camera->AddComponent<Host>();
    returner = std::make_shared<AddToPoolOnExit>();
    controller = std::make_shared<AnimatorController>("Pop");
    // Pop plays 0.1 s (six frames), then gives way to Idle; the returner sits on Pop.
    int pop = controller->AddState("Pop", std::make_shared<AnimationClip>(AnimationClip{"pop", 0.1f, false, {}}));
    int idle = controller->AddState("Idle");
    controller->AddTransition(pop, idle).hasExitTime = true;
    // Tests set delayFrame through returner after this, relying on the controller to hold the same
    // object.
    controller->AddBehaviour(pop, returner);
  }
  // The copies share one controller, and with it the one returner.
  Prefab AnimatedCoin() {
    return Prefab("coin", [this] {
      auto* go = GameObject::Create("coin");
      go->AddComponent<Coin>(&journal);
      go->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
      return go;
    });
  }
  // A coin out of the pool, in its Pop state.
  Coin* TakeAndPop() {
    Coin* coin = ObjectPooler::Get<Coin>();
    coin->GetComponent<Animator>()->Play("Pop");
    return coin;
  }

  GameObject* camera = nullptr;
  std::shared_ptr<AddToPoolOnExit> returner;
  std::shared_ptr<AnimatorController> controller;
};

struct DelayCase {
  const char* name;
  int delayFrame;
  int framesToReturn;  // 0: inside the exit notification
};

class OnExitDelay : public OnExitTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(OnExitDelay, GivesTheObjectBackThatManyFramesAfterTheStateIsLeft) {
  returner->delayFrame = GetParam().delayFrame;
  MakePooler({{nullptr, AnimatedCoin(), 1}});
  Coin* coin = TakeAndPop();
  // Play leaves Pop at once and the exit is notified within the call. With framesToReturn 0 the
  // loop is skipped, so the coin must already be back here.
  coin->GetComponent<Animator>()->Play("Idle");
  // For a delay of 3 the coin is checked as out before frames 1, 2 and 3 and as back after the
  // third, which fixes the exact frame, not just an upper limit.
  for (int i = 0; i < GetParam().framesToReturn; ++i) {
    EXPECT_TRUE(Out(coin)) << "frame " << i;
    Frame();
  }
  EXPECT_FALSE(Out(coin));
  EXPECT_EQ(Waiting<Coin>(), 1u);
  EXPECT_EQ(Returns(), 1);
}

INSTANTIATE_TEST_SUITE_P(AddToPoolOnExit, OnExitDelay,
                         ::testing::Values(DelayCase{"AtOnce", 0, 0}, DelayCase{"NegativeIsAtOnce", -2, 0},
                                           DelayCase{"ThreeFramesLater", 3, 3}),
                         [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

TEST_F(OnExitTest, AStateThatEndsInTheFrameReturnsTheCopyWhichStartsOverWhenTakenAgain) {
  MakePooler({{nullptr, AnimatedCoin(), 1}});
  for (int taking = 0; taking < 2; ++taking) {
    Coin* coin = ObjectPooler::Get<Coin>();
    // Pop lasts six frames, so after 4 it still plays and after 8 it is over. Nothing calls Play
    // here: a second taking that went on in Idle would fail the state check.
    Frames(4);
    ASSERT_EQ(coin->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().name, "Pop") << "taking " << taking;
    Frames(4);
    EXPECT_FALSE(Out(coin)) << "taking " << taking;
    EXPECT_EQ(Waiting<Coin>(), 1u);
  }
  EXPECT_EQ(Returns(), 2);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(OnExitTest, ACopyGivenBackAndTakenAgainBeforeTheWaitEndsStaysOut) {
  returner->delayFrame = 3;
  MakePooler({{nullptr, AnimatedCoin(), 1}});
  Coin* coin = TakeAndPop();
  coin->GetComponent<Animator>()->Play("Idle");
  // One of the three frames of delay passes before the early return. The five after the new taking
  // go beyond the rest, so a wait still bound to the old taking would show.
  Frame();
  coin->AddToPool();
  ASSERT_EQ(ObjectPooler::Get<Coin>(), coin);
  Frames(5);
  EXPECT_TRUE(Out(coin));
  EXPECT_EQ(Returns(), 1);
}

// What each case lacks. The first two are removed before the state is left, the two "BeforeTheEnd"
// ones during the delay, and the pooled component was never there.
enum class Missing { MainCamera, HostOnTheCamera, CameraGoneBeforeTheEnd, ObjectGoneBeforeTheEnd, PooledComponent };

struct MissingCase {
  const char* name;
  Missing what;
  // True where the delayed return cannot start, false where it started and lost its camera or
  // object, or had nothing to give back.
  bool warns;
};

class OnExitWithoutAReturn : public OnExitTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(OnExitWithoutAReturn, NothingIsGivenBack) {
  // The delay opens a gap after the exit in which the camera or the object can go; with 0 the coin
  // would be back inside Play.
  returner->delayFrame = 2;
  // Makes a half-done return visible: an object that survives must still hang under this parent at
  // the end.
  auto* holder = GameObject::Create("holder");
  Animator* animator = nullptr;
  // A Ref, since one case destroys the object; the parent check further down is skipped when it no
  // longer refers to one.
  Ref<GameObject> animated;
  if (GetParam().what == Missing::PooledComponent) {
    animator = GameObject::Create("plain")->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    animator->Play("Pop");
  } else {
    MakePooler({{nullptr, AnimatedCoin(), 1}});
    animator = TakeAndPop()->GetComponent<Animator>();
  }
  animator->transform()->SetParent(holder->transform());
  animated = animator->gameObject();
  switch (GetParam().what) {
    case Missing::MainCamera:
      Destroy(camera);
      // Lets the destruction take effect before Idle is played and the camera is needed.
      Frame();
      break;
    case Missing::HostOnTheCamera:
      Destroy(camera->GetComponent<Host>());
      Frame();
      break;
    default: break;
  }
  animator->Play("Idle");
  if (GetParam().what == Missing::CameraGoneBeforeTheEnd) camera->SetActive(false);
  if (GetParam().what == Missing::ObjectGoneBeforeTheEnd) Destroy(animated.Get());
  // Twice the delay, so a return that was merely late would be counted too.
  Frames(4);
  EXPECT_EQ(Returns(), 0);
  if (animated) {
    EXPECT_EQ(animated->transform()->parent(), holder->transform());
  }
  // Compares both ways: a warning in a case that should be silent fails as well.
  EXPECT_EQ(log.Contains(LogLevel::Warning, "AddToPoolOnExit: no main camera"), GetParam().warns);
}

INSTANTIATE_TEST_SUITE_P(
    AddToPoolOnExit, OnExitWithoutAReturn,
    ::testing::Values(MissingCase{"NoMainCamera", Missing::MainCamera, true},
                      MissingCase{"NoBehaviourBesideTheCamera", Missing::HostOnTheCamera, true},
                      MissingCase{"CameraDeactivatedMeanwhile", Missing::CameraGoneBeforeTheEnd, false},
                      MissingCase{"ObjectDestroyedMeanwhile", Missing::ObjectGoneBeforeTheEnd, false},
                      MissingCase{"NoPooledComponent", Missing::PooledComponent, false}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

}  // namespace
