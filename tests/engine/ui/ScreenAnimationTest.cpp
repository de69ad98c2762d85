// Designed screen animations: clips whose curves move a UI element, scale it and fade its graphic,
// played by an Animator on unscaled time while the game is paused.
#include <gtest/gtest.h>

#include <memory>

#include "UIFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

using namespace engine;

namespace {

class ScreenAnimationTest : public testing_support::UIFixture {
 protected:
  ScreenAnimationTest() {
    screen = Element("end screen", {0, 0}, {0, 0}, nullptr, {0, 0}, {1, 1});
    ribbon = AddImage("ribbon", {0, 300}, {800, 200}, screen);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Show";
    clip->length = 0.5f;
    // Slides up from below the screen, the ribbon fading and growing in.
    clip->curves.push_back({"", AnimatedProperty::PositionY, AnimationCurve::Linear(0, -1920, 0.5f, 0)});
    clip->curves.push_back({"ribbon", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 0.5f, 1)});
    clip->curves.push_back({"ribbon", AnimatedProperty::Scale, AnimationCurve::Linear(0, 0.5f, 0.5f, 1)});
    clip->curves.push_back({"no such child/deeper", AnimatedProperty::Alpha, AnimationCurve::Constant(0, 1, 0)});
    auto controller = std::make_shared<AnimatorController>("EndScreen");
    controller->AddState("Idle");
    controller->AddState("Show", clip);
    animator = screen->gameObject()->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
  }

  void ExpectPose(float y, float alpha, float scale) {
    EXPECT_NEAR(screen->anchoredPosition().y, y, 1e-2f);
    EXPECT_NEAR(ribbon->color().a, alpha, 1e-4f);
    EXPECT_NEAR(ribbon->transform()->localScale().x, scale, 1e-4f);
    EXPECT_NEAR(ribbon->transform()->localScale().y, scale, 1e-4f);
  }

  RectTransform* screen;
  Image* ribbon;
  Animator* animator;
};

TEST_F(ScreenAnimationTest, AScreenSlidesAndFadesInOnUnscaledTimeWhilePaused) {
  animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  Time::SetTimeScale(0);
  Frame();
  animator->Play("Show", 0);
  ExpectPose(-1920, 0, 0.5f);  // the first pose shows at once
  Frames(15);
  ExpectPose(-960, 0.5f, 0.75f);
  // As drawn: the screen half way up, the ribbon half faded.
  auto sprites = recorder->lastFrame().sprites();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_NEAR(sprites[0].draw.center.y, 960 + 300 - 960, 1e-2f);
  EXPECT_NEAR(sprites[0].draw.color.a, 0.5f, 1e-4f);
  Frames(20);
  ExpectPose(0, 1, 1);
  // The end holds; restarting plays it again from its beginning.
  animator->Play("Show", 0);
  ExpectPose(-1920, 0, 0.5f);
}

TEST_F(ScreenAnimationTest, OnGameTimeTheScreenStandsStillWhilePaused) {
  Time::SetTimeScale(0);
  animator->Play("Show", 0);
  Frames(30);
  ExpectPose(-1920, 0, 0.5f);
  Time::SetTimeScale(1);
  Frames(15);
  ExpectPose(-960, 0.5f, 0.75f);
}

TEST_F(ScreenAnimationTest, ALoopingClipWrapsAndAPlainObjectMovesLocally) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 1;
  clip->loop = true;
  clip->curves.push_back({"", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 10)});
  auto* spinner = GameObject::Create("spinner");
  clip->SampleAnimation(spinner, 2.25f);
  EXPECT_NEAR(spinner->transform()->localPosition().x, 2.5f, 1e-4f);
  clip->loop = false;
  clip->SampleAnimation(spinner, 2.25f);
  EXPECT_NEAR(spinner->transform()->localPosition().x, 10, 1e-4f);
}

}  // namespace
