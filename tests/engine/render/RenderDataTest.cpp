/*
 * Checks what render components work out for themselves, with no renderer installed: the play
 * state and clock of a particle system, and the size and bounds of a sprite.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderDataTest : public testing_support::EngineFixture {};

TEST_F(RenderDataTest, ParticleSystemPlaysStopsAndEndsAfterItsDuration) {
  auto* go = GameObject::Create("walk");
  auto* child = GameObject::Create("dust", go->transform());
  auto* burst = child->AddComponent<ParticleSystem>();
  burst->SetPlayOnAwake(false);
  auto* p = go->AddComponent<ParticleSystem>();
  EXPECT_TRUE(p->isPlaying());  // plays on awake by default

  p->Stop();
  EXPECT_TRUE(p->isStopped());
  p->Play();
  // Play on the parent also starts the child's system, which does not play on awake.
  EXPECT_TRUE(burst->isPlaying());

  burst->SetLoop(false);
  burst->SetDuration(0.1f);
  // 0.1 s is 6 frames of 1/60 s, so it still plays after the fifth and ends in the sixth. The
  // parent loops and goes on.
  Frames(5);
  EXPECT_TRUE(burst->isPlaying());
  Frame();
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_TRUE(p->isPlaying());

  // Paused, only an unscaled system's time runs.
  Time::SetTimeScale(0);
  float t = p->time();
  burst->SetUseUnscaledTime(true);
  burst->Play();
  Frames(6);
  EXPECT_FLOAT_EQ(p->time(), t);
  EXPECT_FALSE(burst->isPlaying());

  go->SetActive(false);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderDataTest, SpriteRendererBoundsFollowScaleRotationAndPivot) {
  auto* go = GameObject::Create("rock");
  go->transform()->SetPosition(Vector3{10, 20, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  EXPECT_EQ(r->size(), Vector2(0, 0));
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, 200, 100};
  sprite->pivot = {0, 0};
  r->SetSprite(sprite);
  go->transform()->SetLocalScale({2, 1, 1});
  // 200 x 100 pixels at 100 a unit are 2 x 1 units, doubled in x by the scale.
  EXPECT_EQ(r->size(), Vector2(4, 1));
  EXPECT_EQ(r->bounds(), Rect(10, 20, 4, 1));
  go->transform()->SetRotation(90);
  // Turned about the pivot at (10, 20), the 4 units run up and the 1 unit runs left, giving x 9 to
  // 10 and y 20 to 24.
  Rect b = r->bounds();
  EXPECT_NEAR(b.x, 9, 1e-5f);
  EXPECT_NEAR(b.y, 20, 1e-5f);
  EXPECT_NEAR(b.width, 1, 1e-5f);
  EXPECT_NEAR(b.height, 4, 1e-5f);
}

}  // namespace
