/*
 * Flies sprites to an icon under a moved and scaled HUD and checks, frame by frame, what one
 * GoToTarget call leads to: joining the HUD, an optional delay, the flight, one callback, a short
 * rest and removal. The fixture installs the tween system before creating objects, and Sprite()
 * sets duration, delay and target before a test launches the flight. Time passes only through
 * Frame and Frames. At 60 frames a second the 0.5 s flight takes 30 frames.
 */
#include "Tunnelwick/Scripts/SpriteTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "support/EngineFixture.h"

using engine::Vector3;
using Tunnelwick::SpriteTarget;

namespace {

class SpriteTargetTest : public testing_support::EngineFixture {
 protected:
  static constexpr float kDuration = 0.5f;

  SpriteTargetTest() {
    engine().Install(std::make_unique<engine::TweenSystem>());
    // A HUD away from the world's origin and scaled, so that local and world values differ.
    hud = engine::GameObject::Create("HUD")->transform();
    // With this offset and scale the icon's local (1, -1, 0) is (2, 8, 0) in the world, so a
    // mix-up of the two spaces shows up in the position checks.
    hud->SetPosition({0, 10, 0});
    hud->SetLocalScale({2, 2, 1});
    icon = engine::GameObject::Create("Icon", hud)->transform();
    icon->SetLocalPosition({1, -1, 0});
  }

  SpriteTarget* Sprite(Vector3 at, float delay = 0.0f) {
    auto* go = engine::GameObject::Create("Sprite");
    go->transform()->SetPosition(at);
    auto* sprite = go->AddComponent<SpriteTarget>();
    sprite->durationToTarget = kDuration;
    sprite->delayToTarget = delay;
    sprite->SetTarget(icon);
    return sprite;
  }

  static void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }

  engine::Transform* hud = nullptr;
  engine::Transform* icon = nullptr;
};

TEST_F(SpriteTargetTest, JoinsTheHudWhereItWasSeenAtItsNewScale) {
  SpriteTarget* sprite = Sprite({3, -4, 0});
  sprite->GoToTarget({0.65f, 0.65f, 0.65f});
  EXPECT_EQ(sprite->transform()->parent(), hud);
  // The world position must survive the change of parent: under the HUD, (3, -4, 0) becomes local
  // (1.5, -7, 0).
  ExpectNear(sprite->transform()->position(), {3, -4, 0});
  EXPECT_EQ(sprite->transform()->localScale(), Vector3(0.65f, 0.65f, 0.65f));
}

TEST_F(SpriteTargetTest, WithoutADelayItMovesInTheFirstFrame) {
  SpriteTarget* sprite = Sprite({3, -4, 0});
  sprite->GoToTarget({1, 1, 1});
  Vector3 start = sprite->transform()->localPosition();
  Frame();
  EXPECT_NE(sprite->transform()->localPosition(), start);
}

TEST_F(SpriteTargetTest, WithADelayItRestsAtItsStartAlreadyScaled) {
  SpriteTarget* sprite = Sprite({3, -4, 0}, 0.25f);
  sprite->GoToTarget({0.8f, 0.8f, 0.8f});
  Vector3 start = sprite->transform()->localPosition();
  // A 0.25 s delay is 15 frames, so frame 14 still sees the start position and frame 16 must see
  // movement.
  Frames(14);
  EXPECT_EQ(sprite->transform()->localPosition(), start);
  EXPECT_EQ(sprite->transform()->localScale(), Vector3(0.8f, 0.8f, 0.8f));
  Frames(2);
  EXPECT_NE(sprite->transform()->localPosition(), start);
}

TEST_F(SpriteTargetTest, OnArrivalItCallsBackOnceThenRestsOnTheIconForATenthOfASecond) {
  SpriteTarget* sprite = Sprite({3, -4, 0});
  // The sprite destroys its object at the end, so the test holds a Ref, which then tests false,
  // where a raw pointer would dangle.
  engine::Ref<engine::GameObject> object(sprite->gameObject());
  std::vector<Vector3> calls;  // where the sprite was at each call
  sprite->GoToTarget({1, 1, 1}, [&] {
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->IsMarkedForDestroy());
    calls.push_back(object->transform()->localPosition());
  });
  Frames(29);
  EXPECT_TRUE(calls.empty());
  Frame();
  ASSERT_EQ(calls.size(), 1u);
  ExpectNear(calls[0], {1, -1, 0});
  // 0.1 s of rest on the icon, then gone.
  Frames(5);
  ASSERT_TRUE(object);
  ExpectNear(object->transform()->position(), icon->position());
  // The 0.1 s rest is 6 frames: the object is still there at frame 35 and gone by frame 37.
  Frames(2);
  EXPECT_FALSE(object);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SpriteTargetTest, TheDestinationIsFixedWhenTheFlightStarts) {
  SpriteTarget* sprite = Sprite({3, -4, 0});
  engine::Ref<engine::GameObject> object(sprite->gameObject());
  sprite->GoToTarget({1, 1, 1});
  icon->SetLocalPosition({-2, 2, 0});
  // Frame 31 lies after the arrival at 30 and before the removal at about 36.
  Frames(31);
  ASSERT_TRUE(object);
  ExpectNear(object->transform()->localPosition(), {1, -1, 0});
}

TEST_F(SpriteTargetTest, ASpriteDestroyedOnTheWayNeverCallsBack) {
  SpriteTarget* sprite = Sprite({3, -4, 0});
  int calls = 0;
  sprite->GoToTarget({1, 1, 1}, [&] { ++calls; });
  Frames(10);
  engine::Destroy(sprite->gameObject());
  // Ten frames were flown already, so these 40 run well past frame 30, when the callback would
  // have come.
  Frames(40);
  EXPECT_EQ(calls, 0);
}

TEST_F(SpriteTargetTest, WithoutACallbackItOnlyFliesAndGoes) {
  SpriteTarget* sprite = Sprite({3, -4, 0});
  engine::Ref<engine::GameObject> object(sprite->gameObject());
  sprite->GoToTarget({1, 1, 1});
  Frames(38);
  EXPECT_FALSE(object);
}

TEST_F(SpriteTargetTest, FlightsInTheAirTogetherArriveEachOnItsOwn) {
  std::vector<int> arrivals;
  Sprite({3, -4, 0})->GoToTarget({1, 1, 1}, [&] { arrivals.push_back(1); });
  Frames(6);
  Sprite({-3, -4, 0})->GoToTarget({1, 1, 1}, [&] { arrivals.push_back(2); });
  // The first flight is now at frame 30 and the second, launched 6 frames later, at its 24th. Six
  // more frames bring the second one in.
  Frames(24);
  EXPECT_EQ(arrivals, std::vector<int>{1});
  Frames(6);
  EXPECT_EQ(arrivals, (std::vector<int>{1, 2}));
}

}  // namespace
