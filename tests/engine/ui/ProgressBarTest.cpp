// Progress bars: a value from 0 to 1 shown as the fill of a filled image, set at once or moved
// toward a new value at the bar's speed on game time.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;

namespace {

class ProgressBarTest : public testing_support::UIFixture {
 protected:
  ProgressBarTest() {
    Image* background = AddImage("bar", {0, 0}, {400, 40});
    fill = AddImage("fill", {0, 0}, {400, 40}, background->transform());
    fill->SetType(Image::Type::Filled);
    bar = background->gameObject()->AddComponent<ProgressBar>();
    bar->SetFillImage(fill);
  }
  // Width of the drawn fill in the last frame, pixels.
  float DrawnFillWidth() const {
    auto sprites = recorder->lastFrame().sprites();
    return sprites.size() < 2 ? 0.0f : sprites[1].draw.size.x;
  }

  Image* fill;
  ProgressBar* bar;
};

TEST_F(ProgressBarTest, SetShowsAValueAtOnce) {
  bar->Set(0.25f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  EXPECT_FLOAT_EQ(bar->targetValue(), 0.25f);
  Frame();
  EXPECT_NEAR(DrawnFillWidth(), 100, 1e-3f);
  bar->Set(7);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
  bar->Set(-0.01f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
}

TEST_F(ProgressBarTest, AnimateToMovesAtTheBarsSpeed) {
  bar->Set(1);
  bar->SetAnimationSpeed(2);
  bar->AnimateTo(0.5f);
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_FLOAT_EQ(bar->targetValue(), 0.5f);
  Frames(6);
  EXPECT_NEAR(bar->value(), 0.8f, 1e-4f);
  EXPECT_NEAR(fill->fillAmount(), 0.8f, 1e-4f);
  EXPECT_NEAR(DrawnFillWidth(), 320, 1e-2f);
  Frames(10);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);

  // A target slightly below 0 (a countdown's last step) ends on 0.
  bar->AnimateTo(-0.004f);
  Frames(60);
  EXPECT_FLOAT_EQ(bar->value(), 0);

  // Set stops an animation under way.
  bar->AnimateTo(1);
  Frame();
  bar->Set(0.3f);
  Frames(10);
  EXPECT_FLOAT_EQ(bar->value(), 0.3f);
}

TEST_F(ProgressBarTest, TheAnimationRunsOnGameTime) {
  bar->Set(0);
  bar->AnimateTo(1);
  Time::SetTimeScale(0);
  Frames(10);
  EXPECT_FLOAT_EQ(bar->value(), 0);
  Time::SetTimeScale(1);
  Frames(3);
  EXPECT_NEAR(bar->value(), 0.1f, 1e-4f);
}

TEST_F(ProgressBarTest, WithoutASpeedItJumpsAndWithoutAFillImageItFillsItsOwn) {
  bar->SetAnimationSpeed(0);
  bar->AnimateTo(0.6f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.6f);

  Image* own = AddImage("own", {0, 0}, {10, 10});
  auto* plain = own->gameObject()->AddComponent<ProgressBar>();
  plain->Set(0.4f);
  EXPECT_FLOAT_EQ(own->fillAmount(), 0.4f);
}

}  // namespace
