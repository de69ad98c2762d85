/*
 * Checks that the engine clock withstands bad input and very long runs. Invalid frame durations
 * and time scales are fed in while a waiting routine and a delayed destroy are pending, since both
 * depend on game time. The long run uses an engine of its own with a manual clock and a raised
 * frame limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ClockTest : public testing_support::EngineFixture {};

class Waiter : public Behaviour {
 public:
  bool resumed = false;
  Routine WaitThenMark(float seconds) {
    co_yield WaitForSeconds(seconds);
    resumed = true;
  }
};

TEST_F(ClockTest, ABadFrameDurationCountsAsNothingAndTimeGoesOn) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
  waiter->StartCoroutine(waiter->WaitThenMark(0.1f));
  auto* doomed = GameObject::Create("doomed");
  Ref<GameObject> doomedRef(doomed);
  Destroy(doomed, 10.0f);
  for (float bad : {kNaN, kInf, -kInf, -1.0f}) {
    Frame(bad);
    EXPECT_EQ(Time::deltaTime(), 0.0f) << bad;
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f) << bad;
  }
  EXPECT_EQ(Time::time(), 0.0f);
  EXPECT_EQ(Time::realtimeSinceStartup(), 0.0);
  EXPECT_TRUE(doomedRef) << "a bad frame must not make every deadline due";
  // The wait began before the bad frames; it can end only if they left the clock with a finite
  // value.
  Frames(7);
  EXPECT_TRUE(waiter->resumed) << "waits go on after a bad frame";
  EXPECT_NEAR(Time::time(), 7 * kFrame, 1e-6);
}

TEST_F(ClockTest, ANonFiniteTimeScaleIsRefusedAndTheOldOneKept) {
  Time::SetTimeScale(0.5f);
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    testing_support::ExpectErrors expected("timeScale");
    Time::SetTimeScale(bad);
    EXPECT_EQ(Time::timeScale(), 0.5f);
  }
  // A negative scale is finite, so it is not refused but taken as 0, and no error is expected.
  // Game time then stands still while unscaled time goes on.
  Time::SetTimeScale(-2.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Frame();
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
}

// Summed in float, game time stops growing by a 1/60 s frame after about six days.
TEST(ClockLongRunTest, GameTimeKeepsAdvancingAfterDaysOfPlay) {
  // The limit is raised so that an hour-long tick counts in full; 168 of them make 604800 s. Above
  // 524288 s neighbouring floats lie 0.0625 s apart, so adding 1/60 s to a float would change
  // nothing.
  Engine e(EngineConfig{.manualClock = true, .maximumDeltaTime = 3600.0f});
  for (int hour = 0; hour < 24 * 7; ++hour) e.Tick(3600.0f);
  float before = Time::time();
  EXPECT_GT(before, 6.0f * 24 * 3600);
  auto* go = GameObject::Create("late");
  Ref<GameObject> ref(go);
  Destroy(go, 1.0f);
  // 58 ticks are about 0.97 s and the four below bring it to about 1.03 s, which brackets the
  // one-second deadline.
  for (int i = 0; i < 58; ++i) e.Tick(1.0f / 60.0f);
  EXPECT_TRUE(ref);
  for (int i = 0; i < 4; ++i) e.Tick(1.0f / 60.0f);
  EXPECT_FALSE(ref) << "Destroy(obj, 1) fires about a second later";
  EXPECT_GT(Time::time(), before);
}

}  // namespace
