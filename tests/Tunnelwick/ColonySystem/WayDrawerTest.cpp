/*
 * Checks how a WayDrawer grows and trims the points of a LineRenderer. The last point is a moving
 * tip and the ones before it are fixed. TryAddPoint moves the tip and fixes it once it is far
 * enough from the last fixed point, AddPoint fixes without a distance test, and
 * RemovePointsByCondition can empty the line, after which the trail starts afresh.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/WayDrawer.h"
#include "engine/render/LineRenderer.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Tunnelwick::ColonySystem::WayDrawer;

namespace {

class WayDrawerTest : public testing_support::EngineFixture {
 protected:
  // The drawer gets its line before the first frame runs, so no frame sees it without one.
  WayDrawerTest() {
    GameObject* go = GameObject::Create("Trail");
    drawer = go->AddComponent<WayDrawer>();
    line = go->AddComponent<engine::LineRenderer>();
    drawer->lineView = line;
    Frame();
  }

  const std::vector<Vector3>& Points() const { return line->positions(); }

  WayDrawer* drawer = nullptr;
  engine::LineRenderer* line = nullptr;
};

// The new tip stays at (0, 0, 0) until the next call moves it. That call is only 0.05 from the
// start, too near to fix a point, so the count stays at two.
TEST_F(WayDrawerTest, TheFirstCallFixesTheStartPointAndAppendsATipAtTheLinesDefault) {
  EXPECT_EQ(line->positionCount(), 1);
  drawer->TryAddPoint({1, 2});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{1, 2, 0}, {0, 0, 0}}));
  drawer->TryAddPoint({1, 1.95f});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{1, 2, 0}, {1, 1.95f, 0}}));
}

// The tip moves by `step` per call from (1, 2), `calls` times after the first call.
struct TrailCase {
  const char* name;
  float pointDistance;
  Vector2 step;
  int calls;
  std::vector<int> fixedAt;  // the calls whose point became a fixed point
};

void PrintTo(const TrailCase& k, std::ostream* os) { *os << k.name; }

class TrailTable : public WayDrawerTest, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(TrailTable, FixesTheTipOnceItIsFartherThanPointDistanceFromTheLastFixedPoint) {
  const TrailCase& k = GetParam();
  drawer->pointDistance = k.pointDistance;
  const Vector2 start{1, 2};
  drawer->TryAddPoint(start);
  // The start point is fixed by the first call, so it heads the expected list whatever the case.
  std::vector<Vector3> want{{start.x, start.y, 0}};
  for (int i = 1; i <= k.calls; ++i) {
    Vector2 at = start + k.step * static_cast<float>(i);
    drawer->TryAddPoint(at);
    for (int f : k.fixedAt)
      if (f == i) want.push_back({at.x, at.y, 0});
  }
  // Same expression as the loop's last pass, so exact comparison holds. When the last call fixes a
  // point, the list ends with that position twice: once fixed, once as the new tip.
  Vector2 tip = start + k.step * static_cast<float>(k.calls);
  want.push_back({tip.x, tip.y, 0});
  EXPECT_EQ(Points(), want);
}

// With steps of 0.06 and a distance of 0.1, call 1 is 0.06 away and call 2 is 0.12, so call 2
// fixes the tip and measuring restarts there. With 0.5 against 0.5, call 1 only equals the limit
// and call 2, at 1.0, passes it.
INSTANTIATE_TEST_SUITE_P(
    WayDrawer, TrailTable,
    ::testing::Values(TrailCase{"StraightOnAt0_06AFixedPointEverySecondFrame", 0.1f, {0, -0.06f}, 8, {2, 4, 6, 8}},
                      TrailCase{"StandingStillNoneAndTheTipStaysOnIt", 0.1f, {0, 0}, 8, {}},
                      TrailCase{"ExactlyPointDistanceIsNotEnough", 0.5f, {0.5f, 0}, 4, {2, 4}},
                      // 0.08 on each axis is 0.113 away: the distance counts, not each axis.
                      TrailCase{"DiagonallyTheDistanceInTheXYPlaneCounts", 0.1f, {0.08f, -0.08f}, 3, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<TrailCase>& info) { return std::string(info.param.name); });

// The old tip (1, 1) is overwritten by the new point, then a fresh tip is appended at the line's
// default.
TEST_F(WayDrawerTest, AddPointAppendsAndFixesThePointBeforeTheNewTip) {
  line->SetPositions({{0, 0, 0}, {1, 1, 0}});
  drawer->AddPoint({5, 6});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 0, 0}, {5, 6, 0}, {0, 0, 0}}));
}

TEST_F(WayDrawerTest, RemovePointsByConditionKeepsTheRestInOrderWithTheirZ) {
  line->SetPositions({{0, 5, 1}, {0, 1, 2}, {3, 4, 0}, {0, -1, 3}, {0, 7, 0}});
  drawer->RemovePointsByCondition([](Vector2 p) { return p.y > 3.0f; });
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 1, 2}, {0, -1, 3}}));
}

TEST_F(WayDrawerTest, ATrailTrimmedToNothingStartsAgainFromTheNextPoint) {
  drawer->TryAddPoint({0, 5});
  // Moves the tip off the origin; left at (0, 0, 0) it would survive the trim below.
  drawer->TryAddPoint({0, 4.5f});
  drawer->RemovePointsByCondition([](Vector2 p) { return p.y > 3.0f; });
  ASSERT_EQ(line->positionCount(), 0);
  drawer->TryAddPoint({0, 2});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 2, 0}}));
  drawer->TryAddPoint({0, 1.95f});
  drawer->TryAddPoint({0, 1.9f});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 1.95f, 0}, {0, 1.9f, 0}}));
  // 0.15 from the fixed point at 1.95 is far enough at the default distance, while 0.05 for the
  // call before was not.
  drawer->TryAddPoint({0, 1.8f});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 1.95f, 0}, {0, 1.8f, 0}, {0, 1.8f, 0}}));

  // On an empty line AddPoint has no earlier point to fix, so it leaves a single one.
  line->SetPositionCount(0);
  drawer->AddPoint({4, 4});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{4, 4, 0}}));
}

}  // namespace
