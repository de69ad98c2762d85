/*
 * Flies pooled movers from a start to a target and checks their path, their reports and their
 * return to the pool. Setup prepares a flight and Move starts it; frames then advance the
 * progress, place the object and report linear and curved progress. Arrival runs the callback,
 * drops the subscriptions and gives the mover back, so another flight needs a new Setup. The spark
 * tests share one copy taken in SetUp and record it with Watch, while the arrow tests add the
 * sprite and the turn toward the target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Quillmere/QMObjectPooler/Components/Base/SpriteToTarget.h"
#include "Quillmere/QMObjectPooler/Components/Base/ToTarget.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/Quillmere/QMObjectPooler/PoolFixture.h"

using namespace engine;
using Quillmere::QMObjectPooler::Components::Base::SpriteToTarget;
using Quillmere::QMObjectPooler::Components::Base::ToTarget;

namespace MoverSamples {

// A concrete mover that opens its base's protected operations to the tests.
class Spark : public ToTarget<Spark> {
 public:
  // Setup has to come first, since Move alone starts nothing once a flight is over. The callback
  // may be left empty.
  void Launch(Vector3 from, Vector3 to, std::function<void()> onTarget = {}) {
    Setup(from, to, std::move(onTarget));
    Move();
  }
  using ToTarget::Cancel;
  using ToTarget::SetTarget;
  using ToTarget::SetTimeToTarget;
  using ToTarget::Setup;
};

class Arrow : public SpriteToTarget<Arrow> {
 public:
  // View and pointing are fixed while the template is built, which leaves Setup and Move to the
  // tests.
  Arrow(Ref<SpriteRenderer> view, bool pointTarget) {
    SetSpriteView(std::move(view));
    SetPointTarget(pointTarget);
  }
  using SpriteToTarget::Setup;
};

}  // namespace MoverSamples

namespace {

using MoverSamples::Arrow;
using MoverSamples::Spark;

class PooledMoversTest : public testing_support::PoolFixture {
 protected:
  // The linear curve makes curved and linear progress equal, so positions are plain fractions of
  // the way. The single copy is taken here, which leaves the queue empty during a flight.
  void SetUp() override {
    MakePooler({{nullptr, SparkTemplate(AnimationCurve::Linear(0, 0, 1, 1)), 1}});
    spark = ObjectPooler::Get<Spark>();
  }
  Prefab SparkTemplate(AnimationCurve curve) {
    return Prefab("spark", [curve] {
      auto* go = GameObject::Create("spark");
      go->AddComponent<Spark>()->animationCurve = curve;
      return go;
    });
  }
  // Records every report of the flight; positions as seen by the linear report.
  void Watch() {
    // Both vectors grow in the same report, so positions[i] belongs to progress[i].
    spark->OnProgressToTarget().Subscribe([this](float p) {
      progress.push_back(p);
      positions.push_back(spark->transform()->position());
    });
    spark->OnCurvedProgressToTarget().Subscribe([this](float c) { curved.push_back(c); });
  }
  // The count tells a real return from a mere deactivation, and a value of exactly 1 also rules
  // out a copy queued twice.
  bool InPool() const { return !spark->gameObject()->activeSelf() && Waiting<Spark>() == 1; }

  Spark* spark = nullptr;
  std::vector<float> progress, curved;
  std::vector<Vector3> positions;
  // Not reset between flights, so 2 after a second flight means one arrival for each.
  int arrivals = 0;
  std::function<void()> CountArrival() {
    return [this] { ++arrivals; };
  }
};

TEST_F(PooledMoversTest, TheDefaultFlightTakes27FramesOfASixtiethAndArrivesOnTheTargetOnce) {
  EXPECT_FLOAT_EQ(spark->TimeToTarget(), 0.45f);
  spark->Launch({0, 0, 0}, {1, 2, 0}, CountArrival());
  Watch();
  EXPECT_TRUE(spark->IsMoving());
  // 13 frames more than the flight needs, so a report or an arrival after the end would be
  // noticed.
  Frames(40);
  ASSERT_EQ(progress.size(), 27u) << "float steps of 1/60 reach 0.45 in the 27th";
  // The 26th report, at about 26/27 = 0.96 of the way.
  EXPECT_LT(progress[25], 1.0f);
  EXPECT_GE(progress[26], 1.0f);
  EXPECT_EQ(positions.back(), (Vector3{1, 2, 0}));
  EXPECT_EQ(spark->transform()->position(), (Vector3{1, 2, 0}));
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(spark->IsMoving());
  EXPECT_TRUE(InPool());
}

TEST_F(PooledMoversTest, AnOvershootingCurveIsReportedButThePositionStopsAtTheTarget) {
  // The peak of 1.4 lies at half time, between the 13th and 14th of 27 steps, so the reports come
  // close to it and must pass 1.3. Unclamped, the position would reach x = 14.
  spark->animationCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.4f, 0, 0}, {1, 1, 0, 0}});
  spark->Launch({0, 0, 0}, {10, 0, 0});
  Watch();
  Frames(30);
  ASSERT_EQ(curved.size(), 27u);
  EXPECT_GT(*std::max_element(curved.begin(), curved.end()), 1.3f);
  for (const Vector3& p : positions) EXPECT_LE(p.x, 10.0f);
  EXPECT_EQ(positions.back().x, 10.0f);
}

TEST_F(PooledMoversTest, TheFlightKeepsTheDepthOfItsStart) {
  spark->Launch({0, 0, 5}, {3, 1, -7});
  Watch();
  // The target's own depth of -7 gives way to the start's 5, while x and y are kept.
  EXPECT_EQ(spark->Target(), (Vector3{3, 1, 5}));
  Frames(30);
  for (const Vector3& p : positions) EXPECT_EQ(p.z, 5.0f);
}

TEST_F(PooledMoversTest, WhilePausedTheMoverStandsStillAndReportsTheSameProgress) {
  spark->Launch({0, 0, 0}, {1, 0, 0});
  Watch();
  Frames(5);
  Time::SetTimeScale(0.0f);
  Frames(3);
  // Five running and three paused frames: reports go on during the pause, and indexes 5 to 7
  // repeat index 4.
  ASSERT_EQ(progress.size(), 8u);
  EXPECT_EQ(progress[5], progress[4]);
  EXPECT_EQ(progress[7], progress[4]);
  EXPECT_EQ(positions[7], positions[4]);
  EXPECT_TRUE(spark->IsMoving());
}

TEST_F(PooledMoversTest, AfterArrivalTheSubscriptionsAreGoneAndANewFlightNeedsASetup) {
  spark->Launch({0, 0, 0}, {1, 0, 0}, CountArrival());
  Watch();
  Frames(30);
  ASSERT_EQ(arrivals, 1);
  // Emptied so that whatever shows up later can come only from the subscription made before the
  // arrival.
  progress.clear();

  Spark* again = ObjectPooler::Get<Spark>();
  ASSERT_EQ(again, spark);
  spark->Move();  // without Setup: the flight is over
  Frames(30);
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(spark->Target(), (Vector3{1, 0, 0})) << "kept until the next Setup";

  // Watch is deliberately not called again: this flight does arrive, yet it must leave progress
  // empty.
  spark->Launch({0, 0, 0}, {2, 0, 0}, CountArrival());
  Frames(30);
  EXPECT_TRUE(progress.empty()) << "the old subscription went with the last flight";
  EXPECT_EQ(arrivals, 2);
}

TEST_F(PooledMoversTest, CancelEndsTheFlightAnywhereAndGivesTheMoverBack) {
  spark->Launch({0, 0, 0}, {1, 0, 0}, CountArrival());
  Watch();
  Frames(10);
  // After 10 of 27 frames. The mover goes back as on arrival, but the callback is not run.
  spark->Cancel();
  EXPECT_FALSE(spark->IsMoving());
  EXPECT_TRUE(InPool());
  EXPECT_TRUE(spark->OnProgressToTarget().empty());
  EXPECT_TRUE(spark->OnCurvedProgressToTarget().empty());
  EXPECT_EQ(arrivals, 0);
}

TEST_F(PooledMoversTest, ANewTargetOrAShorterTimeDuringTheFlightIsFollowed) {
  spark->Launch({0, 0, 0}, {1, 0, 0}, CountArrival());
  Watch();
  Frames(10);
  // By now x is about 10/27 = 0.37. It falls to 0 in the next frame because the path is measured
  // from the start point, not from where the mover is.
  spark->SetTarget({0, 4, 0});
  Frame();
  EXPECT_NEAR(positions.back().x, 0.0f, 1e-6) << "from the start point toward the new target";
  EXPECT_GT(positions.back().y, 0.0f);
  // Eleven frames, or 0.18 s, have passed, which is more than the new 0.1 s.
  spark->SetTimeToTarget(0.1f);  // already passed: the next step arrives
  Frame();
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(positions.back(), (Vector3{0, 4, 0}));
}

struct InstantCase {
  const char* name;
  float time;
  float timeScale;
};

class InstantFlight : public PooledMoversTest, public ::testing::WithParamInterface<InstantCase> {};

// Times of zero or less must give a progress of exactly 1. A plain ratio would be 0/0 while paused
// at time 0, and negative for a time of -1, and neither would arrive.
TEST_P(InstantFlight, ArrivesInItsFirstStep) {
  spark->SetTimeToTarget(GetParam().time);
  Time::SetTimeScale(GetParam().timeScale);
  spark->Launch({0, 0, 0}, {3, 4, 0}, CountArrival());
  Watch();
  Frame();
  EXPECT_EQ(progress, std::vector<float>{1.0f});
  EXPECT_EQ(positions.back(), (Vector3{3, 4, 0}));
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(InPool());
  ASSERT_EQ(ObjectPooler::Get<Spark>(), spark);
  // The copy is out again without a Setup, so this Move must not bring a second arrival.
  spark->Move();
  Frames(3);
  EXPECT_EQ(arrivals, 1) << "once per flight";
}

INSTANTIATE_TEST_SUITE_P(ToTarget, InstantFlight,
                         ::testing::Values(InstantCase{"Zero", 0.0f, 1.0f}, InstantCase{"Negative", -1.0f, 1.0f},
                                           InstantCase{"ZeroWhilePaused", 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<InstantCase>& info) {
                           return std::string(info.param.name);
                         });

class SpriteToTargetTest : public testing_support::PoolFixture {
 protected:
  Arrow* TakeArrow(bool pointTarget) {
    MakePooler({{nullptr,
                 Prefab("arrow",
                        [pointTarget] {
                          auto* go = GameObject::Create("arrow");
                          auto* view = go->AddComponent<SpriteRenderer>();
                          // The view is added before the arrow because the arrow's constructor
                          // takes it.
                          go->AddComponent<Arrow>(view, pointTarget)->animationCurve =
                              AnimationCurve::Linear(0, 0, 1, 1);
                          return go;
                        }),
                 1}});
    return ObjectPooler::Get<Arrow>();
  }
  // Filled inside a lambda because the member points to a const Sprite, which cannot be changed
  // through it later.
  std::shared_ptr<const Sprite> sprite = [] {
    auto s = std::make_shared<Sprite>();
    s->name = "spark";
    s->texture = "Sprites/spark.png";
    s->pixelsPerUnit = 100;
    return s;
  }();
};

TEST_F(SpriteToTargetTest, SetupShowsTheSpriteAndPointingTurnsTowardTheTargetInEveryFrame) {
  Arrow* arrow = TakeArrow(true);
  arrow->Setup({0, 0, 0}, {0, 4, 0}, sprite);
  EXPECT_EQ(arrow->SpriteView()->sprite(), sprite);
  // From (0, 0) to (0, 4) is straight up, an angle of 90 degrees, and this frame runs before Move.
  Frame();
  EXPECT_NEAR(arrow->transform()->rotation(), 90.0f, 1e-4) << "before Move too";
  arrow->Move();
  std::vector<float> turns;
  arrow->OnProgressToTarget().Subscribe([&](float) { turns.push_back(arrow->transform()->rotation()); });
  // One frame short of arrival in the 27th, so the last turn recorded still belongs to the flight.
  Frames(26);
  EXPECT_NEAR(turns.back(), 90.0f, 1e-4);
  Frame();  // arrival: turned once more, now from the target itself, after going back to the pool
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  // From the target to itself the offset is (0, 0), which gives the angle 0 in place of the 90
  // held in flight.
  EXPECT_NEAR(arrow->transform()->rotation(), 0.0f, 1e-4);
}

TEST_F(SpriteToTargetTest, WithoutPointingTheRotationIsLeftAlone) {
  Arrow* arrow = TakeArrow(false);
  // 15 is neither the 90 of pointing nor a reset to 0, so either change would show, whether from
  // Setup or from the flight.
  arrow->transform()->SetRotation(15);
  arrow->Setup({0, 0, 0}, {0, 4, 0}, sprite);
  arrow->Move();
  Frames(10);
  EXPECT_NEAR(arrow->transform()->rotation(), 15.0f, 1e-4);
}

}  // namespace
