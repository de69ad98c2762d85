// A canvas drawn through the SDL backend on the offscreen driver with the software renderer: texts
// flush with their rectangle's left or right edge, an outlined text, and a filled image showing the
// cut part of its texture. The window is 200 x 200 pixels; the canvas's reference resolution is
// the same unless a test says otherwise, so a reference pixel is a screen pixel. SDL's pixels
// count from the top-left corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/OffscreenSdl.h"

using namespace engine;
using testing_support::Picture;

namespace {

constexpr int kSide = 200;

class UISdlDrawTest : public testing_support::OffscreenSdlFixture {
 protected:
  UISdlDrawTest() : OffscreenSdlFixture(kSide, 1) {}

  void SetUp() override {
    OffscreenSdlFixture::SetUp();
    canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({kSide, kSide});
  }

  RectTransform* Element(Vector2 at, Vector2 size) {
    auto* rt = dynamic_cast<RectTransform*>(GameObject::CreateUI("element", canvas->transform())->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }

  Canvas* canvas = nullptr;
};

TEST_F(UISdlDrawTest, AlignedTextsAreFlushWithTheirRectanglesEdge) {
  // Rectangles from x 20 to 180: one in the upper half of the screen, one in the lower.
  auto* left = Element({0, 50}, {160, 40})->gameObject()->AddComponent<Text>();
  left->SetText("HHHH");
  left->SetFontSize(30);
  left->SetAlignment(TextAnchor::MiddleLeft);
  auto* right = Element({0, -50}, {160, 40})->gameObject()->AddComponent<Text>();
  right->SetText("HHHH");
  right->SetFontSize(30);
  right->SetAlignment(TextAnchor::MiddleRight);
  Picture picture(ShootFrame());
  ASSERT_TRUE(picture.loaded());
  auto [leftStart, leftEnd] = picture.LitColumns(30, 70);
  auto [rightStart, rightEnd] = picture.LitColumns(130, 170);
  // A glyph's side bearing keeps its ink a few pixels inside the box.
  EXPECT_GE(leftStart, 20);
  EXPECT_LE(leftStart, 26);
  EXPECT_LT(leftEnd, 120);
  EXPECT_LE(rightEnd, 180);
  EXPECT_GE(rightEnd, 174);
  EXPECT_GT(rightStart, 80);
}

// The outline is counted in reference pixels: at two screen pixels each, 2 of them are 4 pixels
// of black between the grey and the white of an "I"'s stem, on both sides.
TEST_F(UISdlDrawTest, ATextsOutlineIsCountedInReferencePixels) {
  canvas->SetReferenceResolution({kSide / 2, kSide / 2});
  camera->SetBackgroundColor({0.4f, 0.4f, 0.4f});  // 102 in each channel
  auto* text = Element({0, 0}, {kSide / 2, kSide / 2})->gameObject()->AddComponent<Text>();
  text->SetText("I");
  text->SetFontSize(30);
  text->SetOutlineWidth(2);
  Picture picture(ShootFrame());
  ASSERT_TRUE(picture.loaded());
  constexpr std::uint32_t kBackground = 0x666666;
  int firstOff = 0, lastOff = kSide - 1;
  while (firstOff < kSide && picture.Rgb(firstOff, 100) == kBackground) ++firstOff;
  while (lastOff > 0 && picture.Rgb(lastOff, 100) == kBackground) --lastOff;
  int firstWhite = firstOff, lastWhite = lastOff;
  while (firstWhite < kSide && picture.Rgb(firstWhite, 100) != 0xFFFFFFu) ++firstWhite;
  while (lastWhite > 0 && picture.Rgb(lastWhite, 100) != 0xFFFFFFu) --lastWhite;
  ASSERT_LT(firstWhite, lastWhite);
  EXPECT_EQ(picture.Rgb(firstOff + 2, 100), 0x000000u);
  EXPECT_EQ(firstWhite - firstOff, 4);
  EXPECT_NEAR(lastOff - lastWhite, 4, 1);  // the fill's right edge is anti-aliased
}

TEST_F(UISdlDrawTest, AFilledImageShowsTheCutPartOfItsTexture) {
  // A 2 x 2 texture: red, green on top; blue, yellow below.
  testing_support::WritePng(assets / "Sprites/quad.png", 2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF});
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "quad";
  sprite->texture = "Sprites/quad.png";
  sprite->rect = {0, 0, 2, 2};
  // The whole screen, filled halfway from the left: the texture's left column, stretched.
  auto* image = Element({0, 0}, {kSide, kSide})->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->SetType(Image::Type::Filled);
  image->SetFillAmount(0.5f);
  Picture picture(ShootFrame());
  ASSERT_TRUE(picture.loaded());
  EXPECT_EQ(picture.Rgb(50, 50), 0xFF0000u);
  EXPECT_EQ(picture.Rgb(50, 150), 0x0000FFu);
  EXPECT_EQ(picture.Rgb(150, 50), 0x000000u);
  EXPECT_EQ(picture.Rgb(150, 150), 0x000000u);
}

}  // namespace
