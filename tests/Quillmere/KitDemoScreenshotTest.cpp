// A small demo scene of the kit's components, drawn through the SDL backend on the offscreen
// driver with the software renderer and read back: a bar filler at one half and a list scrolled by
// a finger through the event system; a sprite animator on a known frame and floating value texts
// midway through their effects. The checks measure pixels (where the fill ends, where the rows
// lie, the frame's colour, where a text is and how faded) rather than compare with a stored
// picture.
//
// The window is 300 x 300 pixels and the canvas's reference resolution the same, so a reference
// pixel is a screen pixel; the camera's orthographic size 1.5 makes a world unit 100 pixels, the
// origin at the window's middle. SDL's pixels count from the top-left corner; fingers from the
// bottom-left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillmere/QMEffects/ValueIndicator/Scripts/ValueIndicator.h"
#include "Quillmere/QMEffects/ValueIndicator/Scripts/ValueIndicatorTemplate.h"
#include "Quillmere/QMHelpers/Component/UI/Filler.h"
#include "Quillmere/QMHelpers/Component/UI/TrackableScrollView.h"
#include "Quillmere/QMObjectPooler/ObjectPooler.h"
#include "Quillmere/QMObjectPooler/ObjectPoolsSO.h"
#include "Quillmere/QMObjectPooler/Pool.h"
#include "Quillmere/QMSpriteAnimator/SpriteAnimator.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetRoot.h"
#include "engine/input/InputSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "support/OffscreenSdl.h"

using namespace engine;
using Quillmere::QMEffects::ValueIndicator::Scripts::ValueIndicator;
using Quillmere::QMEffects::ValueIndicator::Scripts::ValueIndicatorTemplate;
using Quillmere::QMHelpers::Component::SpriteAnimation;
using Quillmere::QMHelpers::Component::SpriteAnimator;
using Quillmere::QMHelpers::Component::UI::Filler;
using Quillmere::QMHelpers::Component::UI::TrackableScrollView;
using testing_support::Picture;

namespace {

constexpr int kSide = 300;
constexpr std::uint32_t kGreen = 0x00FF00, kGrey = 0x404040, kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// The box of the pixels in a region brighter than black, and the brightest channel among them.
struct Ink {
  int left = -1, top = -1, right = -1, bottom = -1;
  int brightest = 0;
  bool found() const { return left >= 0; }
  double centerX() const { return (left + right) / 2.0; }
  double centerY() const { return (top + bottom) / 2.0; }
  int width() const { return right - left + 1; }
};

Ink InkIn(const Picture& picture, int left, int top, int right, int bottom) {
  Ink ink;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      testing_support::Rgba c = picture.At(x, y);
      int bright = std::max({c.r, c.g, c.b});
      if (bright < 16) continue;
      if (!ink.found()) ink.left = ink.right = x, ink.top = ink.bottom = y;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      ink.brightest = std::max(ink.brightest, bright);
    }
  return ink;
}

// Hosts the pool returners' frame counts, as a scene's camera does.
class Host : public Behaviour {};

Color FromRgb(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

class KitDemoScreenshotTest : public testing_support::OffscreenSdlFixture {
 protected:
  KitDemoScreenshotTest() : OffscreenSdlFixture(kSide, 1.5f) {}

  void SetUp() override {
    OffscreenSdlFixture::SetUp();
    input = &engine().Install(std::make_unique<InputSystem>());
    engine().Install(std::make_unique<EventSystem>());
    camera->transform()->SetPosition(Vector3{0, 0, -10});
    // A white texture of 12 x 8 pixels.
    testing_support::WritePng(assets / "Sprites/fill.png", 12, 8, std::vector<std::uint32_t>(12 * 8, 0xFFFFFFFF));
  }

  static RectTransform* Element(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
    auto* rt = dynamic_cast<RectTransform*>(GameObject::CreateUI(name, parent)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }
  static Image* Paint(RectTransform* rt, std::uint32_t rgb) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(FromRgb(rgb));
    return image;
  }

  // The demo as a scene holds it, built in one go so the components' creation steps run on a laid-out
  // canvas with their references set:
  // - a grey bar 200 x 30 centred 120 above the middle, with a green fill whose sprite keeps 4
  //   pixels at each side, stretched over the bar;
  // - a view 100 x 100 centred 50 below the middle, over a list of three rows 50 high (red, blue,
  //   yellow from the top) hanging from the view's top edge.
  Prefab Demo() {
    auto fillSprite = std::make_shared<Sprite>();
    fillSprite->name = "fill";
    fillSprite->texture = "Sprites/fill.png";
    fillSprite->rect = {0, 0, 12, 8};
    fillSprite->border = {4, 2, 4, 2};
    return Prefab("Kit Demo", [fillSprite] {
      auto* root = GameObject::CreateUI("Kit Demo");
      root->AddComponent<Canvas>()->SetReferenceResolution({kSide, kSide});

      RectTransform* bar = Element("Bar", root->transform(), {0, 120}, {200, 30});
      Image* barImage = Paint(bar, kGrey);
      RectTransform* fill = Element("Fill", bar, {0, 0}, {0, 0});
      fill->SetAnchorMin({0, 0});
      fill->SetAnchorMax({1, 1});
      Image* fillImage = Paint(fill, kGreen);
      fillImage->SetSprite(fillSprite);
      fillImage->SetType(Image::Type::Sliced);
      auto* filler = bar->gameObject()->AddComponent<Filler>();
      filler->image = barImage;
      filler->fillerImage = fillImage;

      RectTransform* view = Element("View", root->transform(), {0, -50}, {100, 100});
      Paint(view, kGrey);
      RectTransform* list = Element("List", view, {0, 0}, {0, 150});
      list->SetAnchorMin({0, 1});
      list->SetAnchorMax({1, 1});
      list->SetPivot({0.5f, 1});
      list->SetAnchoredPosition({0, 0});
      const std::uint32_t rows[] = {kRed, kBlue, kYellow};
      for (int i = 0; i < 3; ++i)
        Paint(Element("Row " + std::to_string(i), list, {0, 50 - 50.0f * i}, {100, 50}), rows[i]);
      auto* scroll = view->gameObject()->AddComponent<TrackableScrollView>();
      scroll->SetContent(list);
      scroll->SetHorizontal(false);
      return root;
    });
  }

  InputSystem* input = nullptr;
};

TEST_F(KitDemoScreenshotTest, TheFillerAtOneHalfAndTheScrolledListShowWhereTheyShould) {
  GameObject* demo = Instantiate(Demo());
  demo->transform()->Find("Bar")->gameObject()->GetComponent<Filler>()->Set(0.5f);
  // A finger pushes the list up by 80 pixels; it stops once its bottom row meets the view's
  // bottom, 50 up.
  input->QueueFingerDown(0, {150, 80});
  Frame();
  input->QueueFingerMove(0, {150, 120});
  Frame();
  input->QueueFingerMove(0, {150, 160});
  Frame();
  input->QueueFingerUp(0, {150, 160});
  Frame();
  Picture picture(ShootFrame());
  ASSERT_TRUE(picture.loaded());

  // The bar covers columns 50 to 249 and rows 15 to 44. The fill is its borders (8) plus half of
  // the rest (96) wide: columns 50 to 153, the bar's grey after it.
  EXPECT_EQ(picture.Rgb(50, 30), kGreen);
  EXPECT_NEAR(picture.RunEnd(50, 30), 153, 1);
  EXPECT_EQ(picture.Rgb(160, 30), kGrey);
  EXPECT_EQ(picture.RunEnd(160, 30), 249);
  EXPECT_EQ(picture.Rgb(150, 10), 0x000000u);

  // The view covers rows 150 to 249. Scrolled by 50: the red row is pushed above it (nothing
  // clips it), blue fills the view's upper half and yellow its lower half.
  EXPECT_EQ(picture.Rgb(150, 125), kRed);
  EXPECT_EQ(picture.Rgb(150, 175), kBlue);
  EXPECT_EQ(picture.Rgb(150, 225), kYellow);
  EXPECT_NEAR(picture.RunBottom(150, 175), 199, 1);
  EXPECT_NEAR(picture.RunBottom(150, 225), 249, 1);
  EXPECT_EQ(picture.Rgb(150, 260), 0x000000u);
}

TEST_F(KitDemoScreenshotTest, TheSpriteAnimatorsFrameAndTheValueTextsMidwayShowWhereAndHowTheyShould) {
  constexpr std::uint32_t kCyan = 0x00FFFF, kOrange = 0xFF8000, kPurple = 0x8000FF, kLime = 0x80FF00;
  // Four frames side by side in one texture, each one texel drawn 40 pixels square.
  testing_support::WritePng(assets / "Sprites/frames.png", 4, 1, {0x00FFFFFF, 0xFF8000FF, 0x8000FFFF, 0x80FF00FF});
  auto frame = [](int i) {
    auto s = std::make_shared<Sprite>();
    s->name = "frame " + std::to_string(i);
    s->texture = "Sprites/frames.png";
    s->rect = {static_cast<float>(i), 0, 1, 1};
    s->pixelsPerUnit = 2.5f;
    return std::shared_ptr<const Sprite>(s);
  };
  // Centred at (-1, 0.5): pixels 30 to 69 across, 80 to 119 down.
  auto* animated = GameObject::Create("Animated");
  animated->transform()->SetPosition({-1.0f, 0.5f, 0});
  auto* view = animated->AddComponent<SpriteRenderer>();
  auto* animator = animated->AddComponent<Animator>();
  auto controller = std::make_shared<AnimatorController>("Frames");
  controller->AddState("Idle");
  animator->SetRuntimeAnimatorController(controller);
  auto* sprites = animated->AddComponent<SpriteAnimator>();
  sprites->animator = animator;
  sprites->spriteView = view;
  sprites->SetAnimations({SpriteAnimation({frame(0), frame(1)}), SpriteAnimation({frame(1), frame(2), frame(3)})});
  // The second list's last frame, then one back: its middle frame, purple.
  sprites->SelectAnimation(1);
  sprites->LastSprite();
  sprites->PreviousSprite();
  ASSERT_EQ(sprites->Index(), 1);

  // Two value texts from the shipped template through their pool; the camera hosts the returns.
  camera->gameObject()->AddComponent<Host>();
  auto* pooler = GameObject::Create("Pooler")->AddComponent<Quillmere::QMObjectPooler::ObjectPooler>();
  pooler->PoolsCollection.push_back(
      std::make_shared<Quillmere::QMObjectPooler::ObjectPoolsSO>(std::vector<Quillmere::QMObjectPooler::Pool>{
          {nullptr, ValueIndicatorTemplate::Load(ValueIndicatorTemplate::ShippedFile(AssetRoot::Find())), 2}}));
  pooler->Initialize();
  ValueIndicator* rising = ValueIndicator::GetFromPool();
  ValueIndicator* growing = ValueIndicator::GetFromPool();
  ASSERT_TRUE(rising && growing && rising != growing);
  // White labels half a unit (50 pixels) high: one at (-1, -1), the other at (1, -0.25), where the
  // first one is midway through its rise.
  rising->Set("+5", {-1.0f, -1.0f, 0}, 1.0f, std::nullopt, ValueIndicator::Effect::MoveUpAndFadeOut);
  growing->Set("+5", {1.0f, -0.25f, 0}, 1.0f, std::nullopt, ValueIndicator::Effect::ScaleUpAndFadeIn);

  // The frame that enters both effects: the rising text whole where it was set, the growing one
  // not seen yet.
  Ink risingAtStart, growingAtStart;
  {
    Picture start(ShootFrame());
    ASSERT_TRUE(start.loaded());
    risingAtStart = InkIn(start, 0, 130, 99, 299);
    growingAtStart = InkIn(start, 200, 130, 299, 299);
  }
  ASSERT_TRUE(risingAtStart.found());
  EXPECT_GE(risingAtStart.brightest, 250);
  EXPECT_NEAR(risingAtStart.centerX(), 50, 3);
  EXPECT_NEAR(risingAtStart.centerY(), 250, 8);
  EXPECT_FALSE(growingAtStart.found()) << "fading in from nothing";

  // Half a second in: the rise (1 s, 1.5 units) is 0.75 units up at half alpha; the growth
  // (scale 0.2 to 1 and alpha 0 to 1 over 0.6 s, held to 1.2 s) at 0.867 and 0.833.
  Frames(29);
  Picture midway(ShootFrame());
  ASSERT_TRUE(midway.loaded());

  EXPECT_EQ(midway.Rgb(50, 100), kPurple);
  EXPECT_EQ(midway.Rgb(31, 81), kPurple);
  EXPECT_EQ(midway.Rgb(68, 118), kPurple);
  EXPECT_EQ(midway.Rgb(28, 100), 0x000000u);
  EXPECT_EQ(midway.Rgb(71, 100), 0x000000u);
  for (std::uint32_t other : {kCyan, kOrange, kLime}) EXPECT_NE(midway.Rgb(50, 100), other);

  Ink rising2 = InkIn(midway, 0, 130, 99, 299);
  ASSERT_TRUE(rising2.found());
  EXPECT_NEAR(risingAtStart.top - rising2.top, 75, 1) << "0.75 units up";
  EXPECT_NEAR(risingAtStart.bottom - rising2.bottom, 75, 1);
  EXPECT_NEAR(rising2.width(), risingAtStart.width(), 1) << "the rise keeps the size";
  EXPECT_NEAR(rising2.centerX(), risingAtStart.centerX(), 1);
  EXPECT_NEAR(rising2.brightest, 128, 3) << "half faded over black";

  Ink grown = InkIn(midway, 200, 130, 299, 299);
  ASSERT_TRUE(grown.found());
  EXPECT_NEAR(grown.centerX(), 250, 3) << "grows in place";
  EXPECT_NEAR(grown.centerY(), rising2.centerY(), 3) << "both texts now centred 0.25 units below the middle";
  EXPECT_NEAR(static_cast<double>(grown.width()) / rising2.width(), 0.867, 0.04);
  EXPECT_NEAR(grown.brightest, 212, 4) << "alpha 0.833 over black";
}

}  // namespace
