// What a canvas draws, as the recording device sees it: UI above the world in hierarchy order,
// simple, sliced and filled images, texts placed by their alignment, culling, and particles in the
// canvas's units. At this fixture's view a reference pixel is a screen pixel and the canvas's
// centre is the screen's (540, 960).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;
using Recorder = RecordingRenderDevice;

namespace {

std::shared_ptr<Sprite> MakeSprite(std::string name, Rect rect, Sprite::Border border = {}, float pixelsPerUnit = 100) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // Built from the stored name, because the parameter has been moved from by now.
  s->texture = "Sprites/" + s->name + ".png";
  s->rect = rect;
  s->border = border;
  s->pixelsPerUnit = pixelsPerUnit;
  return s;
}

// One sprite draw in short: where, how big, and which part of the texture.
struct Piece {
  Vector2 center, size;
  Rect source;
};

// Compares draws with the expected pieces one by one in draw order, so a right set in the wrong
// order fails. Positions and sizes have a tolerance; the source rectangle must match exactly.
void ExpectPieces(const std::vector<Recorder::SpriteRecord>& drawn, const std::vector<Piece>& expected) {
  // Ends this function on a mismatch, which keeps expected[i] below within its bounds; the calling
  // test still goes on.
  ASSERT_EQ(drawn.size(), expected.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    EXPECT_NEAR(drawn[i].draw.center.x, expected[i].center.x, 1e-2f);
    EXPECT_NEAR(drawn[i].draw.center.y, expected[i].center.y, 1e-2f);
    EXPECT_NEAR(drawn[i].draw.size.x, expected[i].size.x, 1e-2f);
    EXPECT_NEAR(drawn[i].draw.size.y, expected[i].size.y, 1e-2f);
    ASSERT_TRUE(drawn[i].sprite.has_value());
    EXPECT_EQ(drawn[i].sprite->rect, expected[i].source);
  }
}

class UIDrawTest : public testing_support::UIFixture {
 protected:
  std::vector<Recorder::SpriteRecord> Sprites() const { return recorder->lastFrame().sprites(); }

  // The last frame's draws in the order they were made, sprites and texts mixed: a sprite gives
  // its name, a draw without a sprite "square", a text its own string. Other kinds of draw are
  // left out.
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (const auto& d : recorder->lastFrame().draws) {
      if (auto* s = std::get_if<Recorder::SpriteRecord>(&d)) names.push_back(s->sprite ? s->sprite->name : "square");
      if (auto* t = std::get_if<TextDraw>(&d)) names.push_back(t->text);
    }
    return names;
  }
};

TEST_F(UIDrawTest, ASimpleImageFillsItsRectangle) {
  Image* image = AddImage("image", {100, -200}, {300, 120});
  image->SetSprite(MakeSprite("icon", {0, 0, 64, 32}));
  image->SetColor({1, 0, 0, 0.5f});
  image->transform()->SetLocalRotation(30);
  Frame();
  auto sprites = Sprites();
  // Centre (540 + 100, 960 - 200) = (640, 760). The image takes the whole 300 x 120 rectangle
  // whatever the sprite's own shape, and the turn about its middle leaves the centre in place.
  ExpectPieces(sprites, {{{640, 760}, {300, 120}, {0, 0, 64, 32}}});
  EXPECT_EQ(sprites[0].draw.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(sprites[0].draw.rotation, 30);

  // Without a sprite: a plain rectangle of its colour.
  image->SetSprite(nullptr);
  Frame();
  ASSERT_EQ(Sprites().size(), 1u);
  EXPECT_FALSE(Sprites()[0].sprite.has_value());
}

TEST_F(UIDrawTest, TheUIDrawsAboveTheWorldInHierarchyOrder) {
  auto* ground = GameObject::Create("ground")->AddComponent<SpriteRenderer>();
  ground->SetSprite(MakeSprite("ground", {0, 0, 100, 100}));
  // A high order counts only among world sprites: even 1000 stays below the lowest canvas.
  ground->SetSortingOrder(1000);
  Image* panel = AddImage("panel", {0, 0}, {500, 500});
  panel->SetSprite(MakeSprite("panel", {0, 0, 10, 10}));
  AddImage("icon", {0, 0}, {50, 50}, panel->transform())->SetSprite(MakeSprite("icon", {0, 0, 10, 10}));
  // A world sprite moved into the UI draws with it, in its place, and only there.
  auto* pickup = GameObject::Create("pickup", panel->transform())->AddComponent<SpriteRenderer>();
  pickup->SetSprite(MakeSprite("pickup", {0, 0, 100, 100}));
  // The sprite is 100 px at 100 px a unit, so 1 unit wide; in the canvas a unit is a reference
  // pixel, and the scale of 50 makes it 50 px.
  pickup->transform()->SetLocalScale({50, 50, 1});
  auto* label = Element("label", {0, 0}, {200, 50})->gameObject()->AddComponent<Text>();
  label->SetText("Stage 3");
  auto* popup = GameObject::CreateUI("Popup Canvas")->AddComponent<Canvas>();
  popup->SetSortingOrder(1);
  AddImage("popup", {0, 0}, {100, 100}, popup->transform())->SetSprite(MakeSprite("popup", {0, 0, 10, 10}));
  // Enabled later, sorted lower: below the first canvas.
  auto* back = GameObject::CreateUI("Back Canvas")->AddComponent<Canvas>();
  back->SetSortingOrder(-1);
  AddImage("back", {0, 0}, {100, 100}, back->transform())->SetSprite(MakeSprite("back", {0, 0, 10, 10}));
  Frame();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"ground", "back", "panel", "icon", "pickup", "Stage 3", "popup"}));
  // Seven draws for seven names: the pickup is not drawn a second time with the world.
  EXPECT_EQ(renderer->drawnLastFrame(), 7u);
  // Drawn at its place in the canvas: 100 sprite pixels times 50 reference pixels.
  EXPECT_NEAR(Sprites()[4].draw.size.x, 50, 1e-3f);

  // Takes the panel's children with it, the icon and the world sprite alike.
  panel->gameObject()->SetActive(false);
  Frame();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"ground", "back", "Stage 3", "popup"}));
  // A disabled canvas draws nothing of its tree, here the label; the two other canvases stand on
  // their own and stay.
  canvas->SetEnabled(false);
  Frame();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"ground", "back", "popup"}));
}

TEST_F(UIDrawTest, AWorldLayerSetAboveTheUIDrawsOverEveryCanvas) {
  // The first list holds the layers below the UI, the second those above it, each from back to
  // front.
  renderer->SetSortingLayers({"Back", "Default"}, {"Pointer", "Top"});
  auto makeWorld = [](const std::string& name, const std::string& layer, int order) {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    r->SetSprite(MakeSprite(name, {0, 0, 100, 100}));
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
  };
  // Made in the reverse of the expected drawing order, so creation order cannot give the right
  // result by chance. Order -5 on Top still beats 3 on Pointer: the layer decides first, the order
  // only within it.
  makeWorld("top", "Top", -5);
  makeWorld("hand", "Pointer", 3);
  makeWorld("ground", "Default", 1000);
  makeWorld("far", "Back", 0);
  AddImage("button", {0, 0}, {500, 500})->SetSprite(MakeSprite("button", {0, 0, 10, 10}));
  auto* popup = GameObject::CreateUI("Popup Canvas")->AddComponent<Canvas>();
  // Raises the pop-up over the button's canvas, but no canvas order reaches past the layers of the
  // second list.
  popup->SetSortingOrder(50);
  AddImage("popup", {0, 0}, {100, 100}, popup->transform())->SetSprite(MakeSprite("popup", {0, 0, 10, 10}));
  Frame();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"far", "ground", "button", "popup", "hand", "top"}));
  // Indices run on from the first list into the second: Back 0, Default 1, Pointer 2, Top 3.
  EXPECT_EQ(renderer->SortingLayerIndex("Pointer"), 2);

  // Without layers above it, the UI is on top again.
  renderer->SetSortingLayers({"Back", "Default", "Pointer", "Top"});
  Frame();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"far", "ground", "hand", "top", "button", "popup"}));
}

TEST_F(UIDrawTest, ACanvasInsideAnotherIsPartOfItsTree) {
  Image* panel = AddImage("panel", {0, 0}, {500, 500});
  panel->SetSprite(MakeSprite("panel", {0, 0, 10, 10}));
  // A pop-up that carries its own canvas, cloned into the screen.
  RectTransform* popup = Element("popup", {100, 0}, {200, 200}, panel->transform());
  // Order 5 would put a canvas of its own above "top"; inside another canvas it has no such
  // effect, and the pop-up draws at its place in the hierarchy.
  popup->gameObject()->AddComponent<Canvas>()->SetSortingOrder(5);
  AddImage("popup image", {0, 0}, {200, 200}, popup)->SetSprite(MakeSprite("popup", {0, 0, 10, 10}));
  AddImage("top", {0, 0}, {10, 10})->SetSprite(MakeSprite("top", {0, 0, 10, 10}));
  Frame();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"panel", "popup", "top"}));
  ExpectPieces({Sprites()[1]}, {{{640, 960}, {200, 200}, {0, 0, 10, 10}}});
  // The panel covers this point too; the hit goes to the image drawn over it, so picking agrees
  // with drawing inside a nested canvas.
  EXPECT_EQ(events->Raycast(Screen({100, 0}))->name(), "popup image");
}

TEST_F(UIDrawTest, ASlicedImageKeepsItsBordersAndStretchesTheRest) {
  Image* image = AddImage("panel", {0, 0}, {200, 100});
  // A 30 x 30 sprite at (10, 20) in its texture with 10 px borders on all sides, which leaves a 10
  // x 10 middle. Source rectangles below therefore start at x 10, 20, 30 and y 20, 30, 40.
  image->SetSprite(MakeSprite("panel", {10, 20, 30, 30}, {10, 10, 10, 10}));
  image->SetType(Image::Type::Sliced);
  Frame();
  // Columns x -100..-90..90..100 and rows y -50..-40..40..50 around the centre (540, 960).
  ExpectPieces(Sprites(), {
                              {{445, 915}, {10, 10}, {10, 20, 10, 10}},
                              {{540, 915}, {180, 10}, {20, 20, 10, 10}},
                              {{635, 915}, {10, 10}, {30, 20, 10, 10}},
                              {{445, 960}, {10, 80}, {10, 30, 10, 10}},
                              {{540, 960}, {180, 80}, {20, 30, 10, 10}},
                              {{635, 960}, {10, 80}, {30, 30, 10, 10}},
                              {{445, 1005}, {10, 10}, {10, 40, 10, 10}},
                              {{540, 1005}, {180, 10}, {20, 40, 10, 10}},
                              {{635, 1005}, {10, 10}, {30, 40, 10, 10}},
                          });
  image->SetFillCenter(false);
  Frame();
  // The nine pieces less the middle one; the borders stay as they were.
  EXPECT_EQ(Sprites().size(), 8u);
}

TEST_F(UIDrawTest, SliceBordersFollowTheSpritesScaleAndShrinkToFit) {
  // 200 sprite pixels a unit against the canvas's 100: a border of 10 sprite pixels is 5 here.
  Image* image = AddImage("panel", {0, 0}, {12, 100});
  // Borders left and right only: with none at the bottom or top there is a single row of three
  // pieces, each the full 100 px high.
  image->SetSprite(MakeSprite("panel", {0, 0, 30, 30}, {10, 0, 10, 0}, 200));
  image->SetType(Image::Type::Sliced);
  EXPECT_FLOAT_EQ(image->pixelsPerUnit(), 2);
  Frame();
  // The image spans x 534 to 546. Each border takes 10 / 2 = 5 px, which leaves 12 - 2 * 5 = 2 for
  // the middle; the source pieces keep their full 10 sprite pixels.
  ExpectPieces(Sprites(), {
                              {{536.5f, 960}, {5, 100}, {0, 0, 10, 30}},
                              {{540, 960}, {2, 100}, {10, 0, 10, 30}},
                              {{543.5f, 960}, {5, 100}, {20, 0, 10, 30}},
                          });
  // Narrower than its borders: they shrink in proportion and the middle goes.
  Rect(image->gameObject())->SetSizeDelta({6, 100});
  Frame();
  // Two borders of 5 px need 10 but have 6, so each shrinks by 6 / 10 to 3 px and they meet at x
  // 540. The source pieces are still whole, squeezed and not cut.
  ExpectPieces(Sprites(), {
                              {{538.5f, 960}, {3, 100}, {0, 0, 10, 30}},
                              {{541.5f, 960}, {3, 100}, {20, 0, 10, 30}},
                          });
  // A sprite without a border draws as a simple image.
  image->SetSprite(MakeSprite("plain", {0, 0, 30, 30}));
  Frame();
  // The type is still Sliced here; without borders the whole sprite goes out as one piece.
  ExpectPieces(Sprites(), {{{540, 960}, {6, 100}, {0, 0, 30, 30}}});
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  // An int because its meaning depends on the method: Left or Right for a horizontal fill, Bottom
  // or Top for a vertical one.
  int origin;
  float amount;
  // Empty when nothing may be drawn at all, not even a piece of zero size.
  std::vector<Piece> pieces;
};

class UIFillTest : public UIDrawTest, public testing::WithParamInterface<FillCase> {};

TEST_P(UIFillTest, AFilledImageDrawsItsShareCutFromTheOrigin) {
  const FillCase& c = GetParam();
  Image* image = AddImage("bar", {0, 0}, {200, 100});
  image->SetSprite(MakeSprite("bar", {0, 0, 64, 32}));
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(c.method);
  image->SetFillOrigin(c.origin);
  image->SetFillAmount(c.amount);
  Frame();
  ExpectPieces(Sprites(), c.pieces);
}

using Fill = Image::FillMethod;
// The bar spans x 440 to 640 and y 910 to 1010. A quarter from the left is 440 to 490, centre 465,
// with 64 / 4 = 16 sprite pixels; from the right it is 590 to 640, centre 615, cut from sprite x
// 48. The sprite is cut by the same share as the rectangle, so a fill uncovers the picture and
// does not squeeze it. Source y grows upward: the top half starts at 16. Amounts outside 0 to 1
// act as the nearer end.
INSTANTIATE_TEST_SUITE_P(
    Fills, UIFillTest,
    testing::Values(
        FillCase{"QuarterFromTheLeft", Fill::Horizontal, Image::Left, 0.25f, {{{465, 960}, {50, 100}, {0, 0, 16, 32}}}},
        FillCase{
            "QuarterFromTheRight", Fill::Horizontal, Image::Right, 0.25f, {{{615, 960}, {50, 100}, {48, 0, 16, 32}}}},
        FillCase{"HalfFromTheBottom", Fill::Vertical, Image::Bottom, 0.5f, {{{540, 935}, {200, 50}, {0, 0, 64, 16}}}},
        FillCase{"HalfFromTheTop", Fill::Vertical, Image::Top, 0.5f, {{{540, 985}, {200, 50}, {0, 16, 64, 16}}}},
        FillCase{"Full", Fill::Horizontal, Image::Left, 1.0f, {{{540, 960}, {200, 100}, {0, 0, 64, 32}}}},
        FillCase{"AboveOneIsFull", Fill::Vertical, Image::Top, 1.5f, {{{540, 960}, {200, 100}, {0, 0, 64, 32}}}},
        FillCase{"Empty", Fill::Horizontal, Image::Left, 0.0f, {}},
        FillCase{"BelowZeroIsEmpty", Fill::Horizontal, Image::Left, -0.1f, {}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

struct AlignmentCase {
  const char* name;
  TextAnchor anchor;
  std::string text;
  // The point handed to the device. Its x is the edge or middle the lines align to, its y the
  // middle of the whole block: upper left gives x 340 and y 1060 - 40 / 2 = 1040. Two lines are 80
  // high, so their middle lies at 1060 - 40 = 1020.
  Vector2 center;
  TextAlignment alignment;
};

class UITextTest : public UIDrawTest, public testing::WithParamInterface<AlignmentCase> {};

TEST_P(UITextTest, ATextSitsInItsRectangleByItsAlignment) {
  const AlignmentCase& c = GetParam();
  auto* text = Element("label", {0, 0}, {400, 200})->gameObject()->AddComponent<Text>();
  text->SetText(c.text);
  text->SetFontSize(40);
  text->SetAlignment(c.anchor);
  text->SetColor({0, 1, 0, 1});
  Frame();
  auto texts = recorder->lastFrame().texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, c.text);
  EXPECT_NEAR(texts[0].center.x, c.center.x, 1e-3f);
  EXPECT_NEAR(texts[0].center.y, c.center.y, 1e-3f);
  // The font size is in reference pixels and equals the line height on the screen only because the
  // two pixels match in this view.
  EXPECT_FLOAT_EQ(texts[0].lineHeight, 40);
  EXPECT_EQ(texts[0].alignment, c.alignment);
  EXPECT_EQ(texts[0].color, (Color{0, 1, 0, 1}));
}

// The rectangle spans x 340..740 and y 860..1060 on the screen.
INSTANTIATE_TEST_SUITE_P(
    Alignments, UITextTest,
    testing::Values(AlignmentCase{"UpperLeft", TextAnchor::UpperLeft, "Gold", {340, 1040}, TextAlignment::Left},
                    AlignmentCase{"MiddleCenter", TextAnchor::MiddleCenter, "Gold", {540, 960}, TextAlignment::Center},
                    AlignmentCase{"LowerRight", TextAnchor::LowerRight, "Gold", {740, 880}, TextAlignment::Right},
                    AlignmentCase{"MiddleRight", TextAnchor::MiddleRight, "Gold", {740, 960}, TextAlignment::Right},
                    AlignmentCase{
                        "TwoLinesUpperCenter", TextAnchor::UpperCenter, "x\n12", {540, 1020}, TextAlignment::Center}),
    [](const testing::TestParamInfo<AlignmentCase>& info) { return std::string(info.param.name); });

TEST_F(UIDrawTest, ATextsOutlineIsRecordedInPixelsAndFadesWithTheText) {
  auto* text = Element("label", {0, 0}, {400, 200})->gameObject()->AddComponent<Text>();
  text->SetText("Gold");
  text->SetColor({1, 1, 1, 0.5f});
  text->SetOutlineWidth(3);
  text->SetOutlineColor({0, 0, 0, 1});
  Frame();
  auto texts = recorder->lastFrame().texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0].outlineWidth, 3) << "a reference pixel is a screen pixel here";
  // The outline's own alpha times the text's: 1 * 0.5. Fading the text alone would otherwise leave
  // its outline standing.
  EXPECT_EQ(texts[0].outlineColor, (Color{0, 0, 0, 0.5f}));
}

TEST_F(UIDrawTest, WhatLiesOutsideTheViewIsCulled) {
  AddImage("inside", {0, 0}, {100, 100})->SetSprite(MakeSprite("inside", {0, 0, 10, 10}));
  AddImage("outside", {700, 0}, {100, 100})->SetSprite(MakeSprite("outside", {0, 0, 10, 10}));
  auto* far = Element("far", {0, 1200}, {400, 100})->gameObject()->AddComponent<Text>();
  far->SetText("far away");
  // Half inside is drawn.
  AddImage("edge", {560, 0}, {100, 100})->SetSprite(MakeSprite("edge", {0, 0, 10, 10}));
  Frame();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"inside", "edge"}));
  // Images and texts are counted alike. The view is 1080 x 1920 px: "outside" begins at x 540 +
  // 700 - 50 = 1190, "far" at y 960 + 1200 - 50 = 2110.
  EXPECT_EQ(renderer->culledLastFrame(), 2u);
}

TEST_F(UIDrawTest, ParticlesOnACanvasCountInReferencePixels) {
  Image* panel = AddImage("panel", {0, 0}, {1080, 1920});
  panel->SetSprite(MakeSprite("panel", {0, 0, 10, 10}));
  auto* confetti = GameObject::CreateUI("confetti", panel->transform())->AddComponent<ParticleSystem>();
  confetti->SetStartSpeed(100);  // reference pixels a second
  confetti->SetStartSize(20);
  confetti->SetStartLifetime(1);
  confetti->SetParticleCount(10);
  confetti->SetSprite(MakeSprite("confetti", {0, 0, 4, 4}));
  AddImage("top", {0, 0}, {10, 10})->SetSprite(MakeSprite("top", {0, 0, 10, 10}));
  Frames(30);
  auto sprites = Sprites();
  // The panel, the top image and at least two particles, so that the loop below has something to
  // check.
  ASSERT_GE(sprites.size(), 4u);
  EXPECT_EQ(sprites.front().sprite->name, "panel");
  EXPECT_EQ(sprites.back().sprite->name, "top");
  // Skips the first and last sprite: the particles belong to the panel's child, so they draw after
  // the panel and before its later sibling. Writing i + 1 < size avoids subtracting from an
  // unsigned size.
  for (std::size_t i = 1; i + 1 < sprites.size(); ++i) {
    EXPECT_EQ(sprites[i].sprite->name, "confetti");
    EXPECT_NEAR(sprites[i].draw.size.x, 20, 1e-3f);
    Vector2 d = sprites[i].draw.center - Vector2{540, 960};
    EXPECT_LE(d.magnitude(), 100 * 0.5f + 1e-2f);  // half a second old at most
  }
}

TEST_F(UIDrawTest, SetNativeSizeTakesTheSpritesSize) {
  Image* image = AddImage("boss", {0, 0}, {10, 10});
  auto* rt = Rect(image->gameObject());
  rt->SetAnchorMin({0, 0});
  // Stretched across the parent at first, so that the test can see whether the anchors are
  // touched.
  rt->SetAnchorMax({1, 0});
  image->SetNativeSize();  // no sprite: nothing
  EXPECT_EQ(rt->anchorMax(), (Vector2{1, 0}));
  image->SetSprite(MakeSprite("boss", {0, 0, 64, 32}, {}, 200));
  image->SetNativeSize();
  // The upper anchor is drawn in to the lower one. With both at one point the size delta is the
  // size itself; across stretched anchors it would be added to the parent's width.
  EXPECT_EQ(rt->anchorMax(), (Vector2{0, 0}));
  // 64 x 32 sprite pixels at 200 a unit against the canvas's 100: 64 * 100 / 200 = 32 and 32 * 100
  // / 200 = 16.
  EXPECT_EQ(rt->sizeDelta(), (Vector2{32, 16}));
  // Now the canvas counts as many pixels to a unit as the sprite, so the next call gives one
  // reference pixel for each sprite pixel.
  canvas->SetReferencePixelsPerUnit(200);
  image->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta(), (Vector2{64, 32}));
}

}  // namespace
