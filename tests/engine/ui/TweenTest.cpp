// Tweens: a local move with duration, delay, ease and completion callback, stepped on game time
// and ended with its object.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct EaseCase {
  float t;
  float value;
};

TEST(EaseTest, InBackDrawsBackThenAcceleratesIntoTheEnd) {
  // c3 t^3 - c1 t^2 with c1 = 1.70158, c3 = c1 + 1.
  for (EaseCase c : {EaseCase{0, 0}, EaseCase{0.25f, -0.0641366f}, EaseCase{0.5f, -0.0876975f},
                     EaseCase{0.75f, 0.1825903f}, EaseCase{1, 1}}) {
    // At t = 0.25 the formula gives 2.70158 * 0.015625 - 1.70158 * 0.0625 = -0.0641, so the curve
    // runs below its start before it climbs.
    EXPECT_NEAR(Evaluate(Ease::InBack, c.t), c.value, 1e-6f) << "t = " << c.t;
  }
}

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
  // Only the two ends are common to every ease; between them InBack dips below 0, so no range is
  // checked there.
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InBack, Ease::OutBack}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6f) << static_cast<int>(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6f) << static_cast<int>(e);
  }
}

class TweenTest : public testing_support::UIFixture {
 protected:
  TweenTest() { mover = GameObject::Create("mover")->transform(); }
  Transform* mover;
  int completions = 0;
};

TEST_F(TweenTest, ALocalMoveFollowsItsEaseAndEndsOnTheTargetOnce) {
  Tween tween = Tween::LocalMove(mover, {100, 0, 0}, 1).SetEase(Ease::InBack).OnComplete([this] { ++completions; });
  // A frame is 1/60 s, so 15 frames are a quarter of the move: 100 * -0.0641366 = -6.41.
  Frames(15);
  EXPECT_NEAR(mover->localPosition().x, -6.41366f, 1e-2f);
  Frames(15);
  EXPECT_NEAR(mover->localPosition().x, -8.76975f, 1e-2f);
  Frames(15);
  EXPECT_NEAR(mover->localPosition().x, 18.25903f, 1e-2f);
  EXPECT_TRUE(tween.isActive());
  EXPECT_EQ(completions, 0);
  // 61 frames in all, one past the second's 60, so rounding in the summed frame times cannot leave
  // the move just short of its end.
  Frames(16);
  EXPECT_EQ(mover->localPosition(), (Vector3{100, 0, 0}));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(tween.isComplete());
  EXPECT_FALSE(tween.isActive());
  // A finished tween has let go of its object: a position set afterwards stays.
  mover->SetLocalPosition({5, 5, 0});
  Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(mover->localPosition(), (Vector3{5, 5, 0}));
  EXPECT_EQ(tweens->activeCount(), 0u);
}

TEST_F(TweenTest, ItMovesInItsFirstFrameAndStandsStillWhilePaused) {
  Tween::LocalMove(mover, {60, 0, 0}, 1).SetEase(Ease::Linear);
  Frame();
  EXPECT_NEAR(mover->localPosition().x, 1, 1e-4f);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(mover->localPosition().x, 1, 1e-4f);
  Time::SetTimeScale(1);
  Frame();
  EXPECT_NEAR(mover->localPosition().x, 2, 1e-4f);
}

TEST_F(TweenTest, ADelayedMoveRestsThenStartsFromWhereTheObjectIsThen) {
  Tween::LocalMove(mover, {100, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
  Frames(20);
  EXPECT_EQ(mover->localPosition(), (Vector3{}));
  // The start is read when the delay runs out, not when the tween is made: moved during the delay,
  // the object travels from 40 to 100.
  mover->SetLocalPosition({40, 0, 0});
  Frames(9);
  EXPECT_EQ(mover->localPosition(), (Vector3{40, 0, 0}));
  // 29 + 17 = 46 frames, 30 of them delay; 16 of the move's 30 frames give 40 + 60 * 16 / 30 = 72.
  Frames(17);  // 16 frames into the move
  EXPECT_NEAR(mover->localPosition().x, 40 + 60 * (16.0f / 30.0f), 1e-3f);
  Frames(15);
  EXPECT_EQ(mover->localPosition(), (Vector3{100, 0, 0}));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenEndsWithoutItsCallbackWhenKilledOrItsObjectGoes) {
  Tween killed = Tween::LocalMove(mover, {100, 0, 0}, 1).OnComplete([this] { ++completions; });
  Frames(10);
  // Compared exactly below: a kill leaves the object where it was and does not jump to the target.
  Vector3 stopped = mover->localPosition();
  killed.Kill();
  Frames(70);
  EXPECT_EQ(mover->localPosition(), stopped);
  EXPECT_FALSE(killed.isActive());
  EXPECT_FALSE(killed.isComplete());

  // Its object destroyed in flight: the same, from the frame of the destroy on.
  Tween orphan = Tween::LocalMove(mover, {0, 0, 0}, 1).OnComplete([this] { ++completions; });
  Frames(10);
  Destroy(mover->gameObject());
  Frames(70);
  EXPECT_FALSE(orphan.isActive());
  // Both tweens count into the same member, so 0 covers the kill and the destroy.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens->activeCount(), 0u);

  // A handle outlives its tween; an empty one ignores every call.
  EXPECT_NO_THROW(orphan.Kill());
  Tween none;
  none.SetDelay(1).SetEase(Ease::InBack).OnComplete([] {}).Kill();
  EXPECT_FALSE(none.isActive());
}

TEST_F(TweenTest, APickupFliesFromTheWorldIntoTheHudWhileTheCameraMoves) {
  RectTransform* hud = Element("hud", {0, -100}, {1080, 200}, nullptr, {0, 1}, {1, 1}, {0.5f, 1});
  RectTransform* icon = Element("gold icon", {-100, 0}, {80, 80}, hud, {1, 0.5f}, {1, 0.5f});
  Frame();
  auto* pickup = GameObject::Create("gold");
  pickup->transform()->SetPosition(Vector3{-1, -2, 0});
  pickup->transform()->SetParent(hud, true);
  EXPECT_NEAR(pickup->transform()->position().x, -1, 1e-4f);
  pickup->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
  // The pickup and the icon share the HUD as parent, so the icon's local position is a valid
  // target, and the move stays right while the camera carries the canvas along.
  Tween::LocalMove(pickup->transform(), icon->localPosition(), 0.5f)
      .SetDelay(0.1f)
      .SetEase(Ease::InBack)
      .OnComplete([&] {
        ++completions;
        // The move ends near frame 36 (6 of delay, 30 of flight) and this destroy falls due about
        // 6 frames later, so the pickup still exists when it is read after 40 frames.
        Destroy(pickup, 0.1f);
      });
  for (int i = 0; i < 40; ++i) {
    camera->transform()->Translate({0, -0.05f, 0});
    Frame();
  }
  EXPECT_EQ(completions, 1);
  Vector3 at = pickup->transform()->position(), target = icon->position();
  EXPECT_NEAR(at.x, target.x, 1e-4f);
  EXPECT_NEAR(at.y, target.y, 1e-4f);
  // The HUD hangs 100 px below the top and the icon sits half way down its 200 px: 200 px, or 2
  // world units, under the view's top edge.
  EXPECT_NEAR(target.y, camera->VisibleWorldRect().yMax() - 2, 1e-4f);
}

TEST(TweenWithoutSystemTest, AskingForATweenWithoutATweenSystemAsserts) {
  // A bare engine, without the fixture and its tween system.
  Engine engine;
  Transform* t = GameObject::Create("t")->transform();
  EXPECT_THROW(Tween::LocalMove(t, {1, 0, 0}, 1), AssertionFailure);
}

}  // namespace
