// UI layout in the canvas: anchors, pivot and size in reference pixels, turned into world units by
// the canvas that follows the camera; across a screen resize, a camera move, moves made through
// the Transform and re-parenting.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/scene/Prefab.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class RectTransformLayoutTest : public testing_support::UIFixture {
 protected:
  // Pinned 20 px from the right and 30 px from the top of the canvas, 100 x 50.
  RectTransform* TopRight() { return Element("top right", {-20, -30}, {100, 50}, nullptr, {1, 1}, {1, 1}, {1, 1}); }
  // Stretched along the bottom edge with 20 px to either side, 200 px high, 10 px up.
  RectTransform* BottomBar() { return Element("bar", {0, 10}, {-40, 200}, nullptr, {0, 0}, {1, 0}, {0.5f, 0}); }
};

TEST_F(RectTransformLayoutTest, TheCanvasIsTheCamerasViewInReferencePixels) {
  auto* rt = Rect(canvas->gameObject());
  ExpectRect(rt->rect(), {-540, -960, 1080, 1920});
  ExpectRect(rt->worldRect(), camera->VisibleWorldRect());
  EXPECT_FLOAT_EQ(rt->lossyScale().x, 0.01f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  ExpectRect(canvas->pixelRect(), {0, 0, 1080, 1920});
}

TEST_F(RectTransformLayoutTest, AnchorsPivotAndSizePlaceElementsInTheirParent) {
  ExpectRect(Element("centre", {0, 0}, {200, 100})->worldRect(), {-1, -0.5f, 2, 1});
  ExpectRect(TopRight()->worldRect(), {4.2f, 8.8f, 1, 0.5f});
  RectTransform* bar = BottomBar();
  ExpectRect(bar->worldRect(), {-5.2f, -9.5f, 10.4f, 2});
  ExpectRect(bar->rect(), {-520, 0, 1040, 200});
  // A child's anchors are shares of its parent's rectangle: the upper half of the bar.
  RectTransform* half = Element("half", {0, 0}, {0, 0}, bar, {0, 0.5f}, {1, 1});
  ExpectRect(half->worldRect(), {-5.2f, -8.5f, 10.4f, 1});
  // The pivot places the anchored position: a lower-left pivot puts the corner on the anchor.
  RectTransform* corner = Element("corner", {0, 0}, {100, 100}, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
  ExpectRect(corner->worldRect(), {0, 0, 1, 1});
}

struct ResizeCase {
  const char* name;
  Vector2Int pixels;
  float match;
  Vector2 canvasSize;  // reference pixels
  Rect topRight;       // world
  Rect bottomBar;      // world
};

class RectTransformResizeTest : public RectTransformLayoutTest, public testing::WithParamInterface<ResizeCase> {};

TEST_P(RectTransformResizeTest, ElementsFollowTheScreenAfterAResize) {
  const ResizeCase& c = GetParam();
  canvas->SetMatchWidthOrHeight(c.match);
  RectTransform* topRight = TopRight();
  RectTransform* bar = BottomBar();
  Frame();
  display->SetPixelSize(c.pixels);
  Frame();
  Vector2 size = Rect(canvas->gameObject())->rect().size();
  EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f);
  EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f);
  ExpectRect(topRight->worldRect(), c.topRight);
  ExpectRect(bar->worldRect(), c.bottomBar);
  // Anchored values are the designer's: a resize leaves them.
  EXPECT_EQ(topRight->anchoredPosition(), (Vector2{-20, -30}));
  EXPECT_EQ(bar->sizeDelta(), (Vector2{-40, 200}));
}

// The camera shows 19.2 units high whatever the screen; its width follows the aspect.
INSTANTIATE_TEST_SUITE_P(
    Screens, RectTransformResizeTest,
    testing::Values(
        ResizeCase{"Reference", {1080, 1920}, 1, {1080, 1920}, {4.2f, 8.8f, 1, 0.5f}, {-5.2f, -9.5f, 10.4f, 2}},
        ResizeCase{"WiderMatchingHeight", {1440, 1920}, 1, {1440, 1920}, {6.0f, 8.8f, 1, 0.5f}, {-7.0f, -9.5f, 14, 2}},
        ResizeCase{
            "TallerMatchingHeight", {1080, 2160}, 1, {960, 1920}, {3.6f, 8.8f, 1, 0.5f}, {-4.6f, -9.5f, 9.2f, 2}},
        // Matching the width keeps 1080 reference pixels across; a reference pixel is then
        // 19.2 / 2160 world units.
        ResizeCase{"TallerMatchingWidth",
                   {1080, 2160},
                   0,
                   {1080, 2160},
                   {4.8f - 120 * 19.2f / 2160, 9.6f - 80 * 19.2f / 2160, 100 * 19.2f / 2160, 50 * 19.2f / 2160},
                   {-4.8f + 20 * 19.2f / 2160, -9.6f + 10 * 19.2f / 2160, 1040 * 19.2f / 2160, 200 * 19.2f / 2160}},
        ResizeCase{"HalfSizeScreen", {540, 960}, 1, {1080, 1920}, {4.2f, 8.8f, 1, 0.5f}, {-5.2f, -9.5f, 10.4f, 2}}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST_F(RectTransformLayoutTest, TheCanvasFollowsTheCamera) {
  RectTransform* topRight = TopRight();
  camera->transform()->SetPosition(Vector3{1, -3, -10});
  Frame();
  ExpectRect(topRight->worldRect(), {5.2f, 5.8f, 1, 0.5f});
  ExpectRect(Rect(canvas->gameObject())->worldRect(), camera->VisibleWorldRect());
}

TEST_F(RectTransformLayoutTest, AMoveThroughTheTransformIsTakenIntoTheAnchoredPosition) {
  RectTransform* topRight = TopRight();
  topRight->SetLocalPosition(topRight->localPosition() + Vector3{-100, 0, 0});
  EXPECT_EQ(topRight->anchoredPosition(), (Vector2{-120, -30}));
  display->SetPixelSize({1440, 1920});
  Frame();
  // Still 120 px from the right edge, which has moved out.
  ExpectRect(topRight->worldRect(), {5.0f, 8.8f, 1, 0.5f});
}

TEST_F(RectTransformLayoutTest, ReparentingKeepingTheWorldPositionLandsWhereItWasSeen) {
  RectTransform* hud = TopRight();
  // A pickup seen in the world at (2, 3), moved into the HUD's hierarchy.
  auto* pickup = GameObject::Create("pickup");
  pickup->transform()->SetPosition(Vector3{2, 3, 0});
  pickup->transform()->SetParent(hud, true);
  Frame();
  ExpectNear(pickup->transform()->position(), {2, 3, 0});
  // Its local position is in the HUD's reference pixels, from the HUD's pivot (5.2, 9.3).
  ExpectNear(pickup->transform()->localPosition(), {-320, -630, 0}, 1e-2f);

  auto* element = Element("element", {0, 0}, {10, 10});
  element->SetPosition(Vector3{-1, -2, 0});
  element->SetParent(hud, true);
  Frame();
  ExpectNear(element->position(), {-1, -2, 0});
  EXPECT_NEAR(element->anchoredPosition().x, -620 + 50, 1e-2f);  // from the HUD's centre
}

TEST_F(RectTransformLayoutTest, ACloneUnderAParentSitsAtItsAnchorsThere) {
  Prefab marker("marker", [] {
    auto* rt = dynamic_cast<RectTransform*>(GameObject::CreateUI("marker")->transform());
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetSizeDelta({20, 20});
    rt->SetAnchoredPosition({10, -10});
    return rt->gameObject();
  });
  RectTransform* panel = Element("panel", {100, 0}, {400, 400});
  auto* clone = Rect(Instantiate(marker, panel));
  EXPECT_EQ(clone->anchoredPosition(), (Vector2{10, -10}));
  ExpectRect(clone->worldRect(), {-1.0f + 0.1f - 0.1f, 2.0f - 0.1f - 0.1f, 0.2f, 0.2f});
}

TEST_F(RectTransformLayoutTest, ReadsAreCurrentBeforeTheLayoutStep) {
  RectTransform* panel = Element("panel", {0, 0}, {400, 400});
  RectTransform* child = Element("child", {0, 0}, {0, 0}, panel, {0, 0}, {1, 1});
  ExpectRect(child->worldRect(), {-2, -2, 4, 4});
  panel->SetSizeDelta({200, 600});
  panel->SetPivot({0, 0});
  ExpectRect(child->worldRect(), {0, 0, 2, 6});
  ExpectRect(child->rect(), {-100, -300, 200, 600});
}

}  // namespace
