/*
 * Builds small curves and compares the values they give with ones worked out by hand, first inside
 * segments, then at the edges: times outside the keys, a curve with no key or one key, an infinite
 * tangent and repeated key times. The tests share no state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/animation/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, HermiteSegmentsUseBothTangents) {
  // A linear curve is its own Hermite interpolation.
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 3.0f);

  // Flat tangents give smoothstep: 3t^2 - 2t^3.
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);

  // Tangents scale with the segment's length: slope 2 leaving 0 over a segment of 2 units.
  AnimationCurve rise({{0, 0, 0, 2}, {2, 0, 0, 0}});
  // The polynomial runs on the share of the segment covered, here 1 of 2 units. It gives 0.125,
  // times slope 2 and length 2, so 0.5.
  float t = 0.5f;  // at time 1
  EXPECT_FLOAT_EQ(rise.Evaluate(1.0f), (t * t * t - 2 * t * t + t) * 4.0f);
}

TEST(AnimationCurveTest, ClampsOutsideAndHandlesFewKeys) {
  AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 20);
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(99), 20);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve({{0.5f, 7}}).Evaluate(0.0f), 7.0f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.7f), 3.0f);
}

TEST(AnimationCurveTest, InfiniteTangentIsAStep) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndUnique) {
  // Time 2 comes twice: the first value, 2, is kept and 9 is dropped.
  AnimationCurve c({{2, 2}, {0, 0}, {2, 9}});
  ASSERT_EQ(c.length(), 2);
  EXPECT_FLOAT_EQ(c.keys()[1].value, 2.0f);
  EXPECT_EQ(c.AddKey(1, 1), 1);
  // A taken time is refused with -1 in place of an index.
  EXPECT_EQ(c.AddKey(1, 3), -1);
  c.RemoveKey(0);
  EXPECT_FLOAT_EQ(c.keys()[0].time, 1.0f);
}
