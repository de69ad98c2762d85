/*
 * Checks when DestroyAfterSeconds removes its object, by stepping the engine frame by frame and
 * watching an engine::Ref that turns false once the object is gone. In both tests the first Frame
 * starts the component, and the duration is counted from there.
 */
#include <gtest/gtest.h>

#include "Quillmere/QMHelpers/Component/DestroyAfterSeconds.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"
#include "support/EngineFixture.h"

using Quillmere::QMHelpers::Component::DestroyAfterSeconds;

namespace {

class DestroyAfterSecondsTest : public testing_support::EngineFixture {};

struct Case {
  const char* name;
  float duration;
  int framesAlive;  // frames it outlives the one that starts it
};

TEST_F(DestroyAfterSecondsTest, TheObjectGoesAfterItsDuration) {
  for (Case c : {Case{"ZeroGoesAtTheEndOfTheStartFrame", 0.0f, 0}, Case{"NegativeLikeZero", -1.0f, 0},
                 Case{"HalfASecondIs30Frames", 0.5f, 29}}) {
    SCOPED_TRACE(c.name);
    auto* go = engine::GameObject::Create("effect");
    go->AddComponent<DestroyAfterSeconds>()->duration = c.duration;
    engine::Ref<engine::GameObject> ref(go);
    Frame();
    Frames(c.framesAlive);
    EXPECT_EQ(static_cast<bool>(ref), c.duration > 0.0f);
    Frame();
    EXPECT_FALSE(ref) << "still there a frame later";
  }
}

TEST_F(DestroyAfterSecondsTest, PausedTimeCountsNothing) {
  auto* go = engine::GameObject::Create("effect");
  go->AddComponent<DestroyAfterSeconds>()->duration = 0.5f;
  engine::Ref<engine::GameObject> ref(go);
  Frame();
  // Pausing comes after the start frame, so 0.5 seconds still needs 30 running frames: the 120
  // paused ones add nothing, 29 leave the object alive and the next removes it.
  engine::Time::SetTimeScale(0.0f);
  Frames(120);
  EXPECT_TRUE(ref);
  engine::Time::SetTimeScale(1.0f);
  Frames(29);
  EXPECT_TRUE(ref);
  Frame();
  EXPECT_FALSE(ref);
}

}  // namespace
