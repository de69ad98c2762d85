// The renderer through the recording device: what is drawn, in which order, where in pixels.
// The view: a 200 x 400 pixel display and a camera of orthographic size 2, so 100 pixels a unit
// and the world x in [-1, 1], y in [-2, 2] around the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/core/Random.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/EngineFixture.h"

using namespace engine;
using Recorder = RecordingRenderDevice;

namespace {

// At 100 pixels per unit, a 20 pixel sprite measures 0.2 units, which is 20 pixels again on the
// test display.
std::shared_ptr<Sprite> MakeSprite(std::string name, float widthPx, float heightPx, Vector2 pivot = {0.5f, 0.5f}) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  // Reads s->name and not the parameter, which has just been moved from.
  s->texture = "Sprites/" + s->name + ".png";
  s->rect = {0, 0, widthPx, heightPx};
  s->pivot = pivot;
  s->pixelsPerUnit = 100;
  return s;
}

class RendererTest : public testing_support::EngineFixture {
 protected:
  // Sets up the display, the renderer and the camera before any test object exists. Tests that
  // want another view move or change this camera.
  RendererTest() {
    engine().Install(std::make_unique<Display>(Vector2Int{200, 400}));
    auto device = std::make_unique<Recorder>();
    // The raw pointer has to be taken before the device moves into the renderer, which owns it
    // from then on. It is valid only while that renderer lives.
    recorder = device.get();
    renderer = &engine().Install(std::make_unique<Renderer>(std::move(device)));
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(2);
    camera->transform()->SetPosition(Vector3{0, 0, -10});
  }

  SpriteRenderer* AddSprite(const std::string& name, Vector2 at, std::shared_ptr<Sprite> sprite = nullptr) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    // Without a sprite of its own the object gets one named after it, which is how DrawnNames()
    // can tell the draws apart.
    r->SetSprite(sprite ? sprite : MakeSprite(name, 20, 20));
    return r;
  }

  // What the last frame drew, by sprite name, text or "line".
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    // A draw is a variant, so exactly one of the three tests matches and the names keep the order
    // of drawing. Sprite records without a sprite, such as particles, come out as "square".
    for (const auto& d : recorder->lastFrame().draws) {
      if (auto* s = std::get_if<Recorder::SpriteRecord>(&d)) names.push_back(s->sprite ? s->sprite->name : "square");
      if (auto* t = std::get_if<TextDraw>(&d)) names.push_back(t->text);
      if (std::holds_alternative<PolylineDraw>(d)) names.push_back("line");
    }
    return names;
  }

  Recorder* recorder;
  Renderer* renderer;
  Camera* camera;
};

// The default tolerance is a thousandth of a pixel, enough for float rounding but not for a real
// shift.
void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

// The expected order follows from the keys. Back holds the line (-1) and then back (9), both ahead
// of everything in Default although 9 is the highest order. Default holds the unknown layer (0),
// then b, the text and d, which tie at 5 and fall back to creation order across component types.
// Front comes last despite its order of 0.
TEST_F(RendererTest, DrawsBackToFrontByLayerThenOrderThenCreation) {
  renderer->SetSortingLayers({"Back", "Default", "Front"});
  AddSprite("front", {0, 0})->SetSortingLayerName("Front");
  auto* b = AddSprite("b", {0, 0});
  b->SetSortingOrder(5);
  auto* label = GameObject::Create("label")->AddComponent<TextMesh>();
  label->SetText("text");
  label->SetSortingOrder(5);
  AddSprite("d", {0, 0})->SetSortingOrder(5);
  AddSprite("unknown layer", {0, 0})->SetSortingLayerName("Nowhere");  // sorts as Default
  auto* back = AddSprite("back", {0, 0});
  back->SetSortingLayerName("Back");
  back->SetSortingOrder(9);
  auto* trail = GameObject::Create("trail")->AddComponent<LineRenderer>();
  trail->SetPositions({{0, 0, 0}, {0.5f, 0.5f, 0}});
  trail->SetSortingLayerName("Back");
  trail->SetSortingOrder(-1);

  Frame();
  std::vector<std::string> expected{"line", "back", "unknown layer", "b", "text", "d", "front"};
  EXPECT_EQ(DrawnNames(), expected);

  // Disabled and enabled again, a renderer keeps its place among equals.
  b->SetEnabled(false);
  // Switching the component off and on must not move it behind the text and d, which share its
  // layer and order.
  b->SetEnabled(true);
  Frame();
  EXPECT_EQ(DrawnNames(), expected);
  EXPECT_EQ(renderer->SortingLayerIndex("Front"), 2);
  // An unknown layer name resolves to the index of Default, which is 1 in the list set above, not
  // to the first layer.
  EXPECT_EQ(renderer->SortingLayerIndex("Nowhere"), 1);
}

// One placement of the test sprite and whether it should survive culling. The rotation is in
// degrees, and the pivot is a fraction of the sprite's size.
struct CullCase {
  const char* name;
  Vector2 position;
  float rotation;
  Vector2 pivot;
  bool flipX;
  bool drawn;
};

// Inherits the whole fixture, so each row gets a fresh engine, renderer and camera.
class RendererCullTest : public RendererTest, public testing::WithParamInterface<CullCase> {};

// A sprite 25 pixels (0.25 units) square against the view's edges at x = +-1 and y = +-2.
TEST_P(RendererCullTest, DropsWhatLiesWhollyOutsideTheView) {
  const CullCase& c = GetParam();
  auto* r = AddSprite("rock", c.position, MakeSprite("rock", 25, 25, c.pivot));
  r->transform()->SetRotation(c.rotation);
  r->SetFlipX(c.flipX);
  // Stays in view in every row, so a culled rock shows as one drawn and one culled, which a frame
  // that drew nothing at all could not produce.
  AddSprite("centre", {0, 0});
  Frame();
  EXPECT_EQ(renderer->drawnLastFrame(), c.drawn ? 2u : 1u);
  EXPECT_EQ(renderer->culledLastFrame(), c.drawn ? 0u : 1u);
  EXPECT_EQ(recorder->lastFrame().sprites().size(), c.drawn ? 2u : 1u);
}

constexpr Vector2 kCentred{0.5f, 0.5f};
// The sprite's half size is 0.125 units, so unturned it leaves the view at x = 1 + 0.125 = 1.125.
// Merely touching the edge there already counts as outside. Turned 45 degrees, it reaches in at
// 1.17 (1.17 - 0.177 = 0.993) but not at 1.18 (1.003). With the corner pivot at 1.05 it covers
// 1.05 to 1.30 and is dropped; flipped, it covers 0.80 to 1.05 and is drawn.
INSTANTIATE_TEST_SUITE_P(Edges, RendererCullTest,
                         testing::Values(CullCase{"JustOutsideRight", {1.126f, 0}, 0, kCentred, false, false},
                                         CullCase{"TouchingRight", {1.125f, 0}, 0, kCentred, false, false},
                                         CullCase{"OverlappingRight", {1.12f, 0}, 0, kCentred, false, true},
                                         CullCase{"JustOutsideLeft", {-1.126f, 0}, 0, kCentred, false, false},
                                         CullCase{"OverlappingLeft", {-1.12f, 0}, 0, kCentred, false, true},
                                         CullCase{"JustOutsideTop", {0, 2.126f}, 0, kCentred, false, false},
                                         CullCase{"OverlappingTop", {0, 2.12f}, 0, kCentred, false, true},
                                         CullCase{"JustOutsideBottom", {0, -2.126f}, 0, kCentred, false, false},
                                         CullCase{"OverlappingBottom", {0, -2.12f}, 0, kCentred, false, true},
                                         // Turned 45 degrees its corner reaches 0.177 units from its centre.
                                         CullCase{"TurnedCornerReachesIn", {1.17f, 0}, 45, kCentred, false, true},
                                         CullCase{"TurnedStillOutside", {1.18f, 0}, 45, kCentred, false, false},
                                         // Pivot at the lower-left corner: the sprite lies right of its object, or
                                         // left of it when flipped.
                                         CullCase{"PivotCornerOutside", {0.999f, 0}, 0, {0, 0}, false, true},
                                         CullCase{"PivotCornerRightOfView", {1.05f, 0}, 0, {0, 0}, false, false},
                                         CullCase{"FlippedAboutPivotReachesIn", {1.05f, 0}, 0, {0, 0}, true, true}),
                         [](const testing::TestParamInfo<CullCase>& info) { return std::string(info.param.name); });

// One combination of scale and flips with the draw it should give. The drawn flips are expected
// values, which differ from the set ones when the scale is negative.
struct PixelCase {
  const char* name;
  Vector2 scale;
  bool flipX, flipY;
  Vector2 center;  // pixels
  bool drawnFlipX, drawnFlipY;
};

class RendererPixelTest : public RendererTest, public testing::WithParamInterface<PixelCase> {};

// A 50 x 20 pixel sprite with its pivot at the lower-left corner, on an object at (10.5, 20.5)
// turned 90 degrees, seen by a camera at (10, 20): the screen centre (100, 200) is (10, 20).
TEST_P(RendererPixelTest, ConvertsPositionSizeRotationAndFlipsToPixels) {
  const PixelCase& c = GetParam();
  // Moving the camera off the origin shows that positions are taken relative to it. The object
  // lies 0.5 units right of and above it, so its pivot lands on pixel (150, 250).
  camera->transform()->SetPosition(Vector3{10, 20, -10});
  // The corner pivot keeps the sprite's centre away from the object, so a mistake in the order of
  // scale, flip and rotation moves the result.
  auto* r = AddSprite("ant", {10.5f, 20.5f}, MakeSprite("ant", 50, 20, {0, 0}));
  r->transform()->SetRotation(90);
  r->transform()->SetLocalScale({c.scale.x, c.scale.y, 1});
  r->SetFlipX(c.flipX);
  r->SetFlipY(c.flipY);
  r->SetColor({1, 0.5f, 0.25f, 0.5f});
  Frame();
  auto sprites = recorder->lastFrame().sprites();
  ASSERT_EQ(sprites.size(), 1u);
  const SpriteDraw& d = sprites[0].draw;
  // For the plain row the centre lies (-0.1, 0.5) units from the pivot after the turn, that is
  // (-10, 50) pixels, which gives (140, 300). Pixel y grows upwards, as in the world.
  ExpectNear(d.center, c.center);
  // The size is the one before rotation: 0.5 units times 2 is 100 pixels wide, 0.2 units is 20
  // high. It stays positive under a negative scale, because the sign is passed on as a flip.
  ExpectNear(d.size, {100, 20});
  EXPECT_FLOAT_EQ(d.rotation, 90);
  // A flip and a negative scale cancel each other, so the drawn flag is set when just one of the
  // two is present.
  EXPECT_EQ(d.flipX, c.drawnFlipX);
  EXPECT_EQ(d.flipY, c.drawnFlipY);
  EXPECT_EQ(d.color, Color(1, 0.5f, 0.25f, 0.5f));
  EXPECT_EQ(sprites[0].sprite->texture, "Sprites/ant.png");
}

// Unturned, the rectangle's centre lies (0.5, 0.1) from the pivot; turned 90 degrees, (-0.1, 0.5).
INSTANTIATE_TEST_SUITE_P(
    Sprites, RendererPixelTest,
    testing::Values(PixelCase{"Plain", {2, 1}, false, false, {140, 300}, false, false},
                    PixelCase{"FlipXMirrorsAboutThePivot", {2, 1}, true, false, {140, 200}, true, false},
                    PixelCase{"NegativeScaleIsAFlip", {-2, 1}, false, false, {140, 200}, true, false},
                    PixelCase{"FlipOfANegativeScaleCancels", {-2, 1}, true, false, {140, 300}, false, false},
                    PixelCase{"FlipY", {2, 1}, false, true, {160, 300}, false, true}),
    [](const testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

TEST_F(RendererTest, BeginsEachFrameWithTheDisplaySizeAndTheCameraBackground) {
  camera->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
  Frames(2);
  // One recorded frame for each engine frame, even though the scene has nothing to draw.
  ASSERT_EQ(recorder->frames().size(), 2u);
  EXPECT_EQ(recorder->lastFrame().pixelSize, Vector2Int(200, 400));
  EXPECT_EQ(recorder->lastFrame().clear, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_TRUE(recorder->lastFrame().ended);
}

TEST_F(RendererTest, WithoutAMainCameraTheFrameIsClearedAndNothingDrawn) {
  // A sprite in the middle of the view, so that an empty frame can only come from the missing
  // camera.
  AddSprite("rock", {0, 0});
  camera->SetEnabled(false);
  Frame();
  EXPECT_TRUE(recorder->lastFrame().draws.empty());
  // Without a usable camera there is no background colour to take, so the frame is cleared to
  // black.
  EXPECT_EQ(recorder->lastFrame().clear, Color::black());
  // Goes on from a disabled camera to none at all; the renderer must not hold on to the destroyed
  // one.
  Destroy(camera->gameObject());
  Frames(2);
  EXPECT_TRUE(recorder->lastFrame().draws.empty());
  EXPECT_EQ(renderer->drawnLastFrame(), 0u);
}

TEST_F(RendererTest, DrawsOnlyEnabledRenderersOnActiveObjectsNotMarkedForDestroy) {
  // Covers the separate ways to be hidden: the component disabled, its own object inactive, a
  // parent inactive, and the object marked for destruction. Only "shown" has none of them.
  auto* disabled = AddSprite("disabled", {0, 0});
  disabled->SetEnabled(false);
  auto* inactive = AddSprite("inactive", {0, 0});
  inactive->gameObject()->SetActive(false);
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform());
  child->AddComponent<SpriteRenderer>()->SetSprite(MakeSprite("child", 20, 20));
  parent->SetActive(false);
  auto* label = GameObject::Create("label");
  label->AddComponent<TextMesh>()->SetText("hidden");
  label->SetActive(false);
  AddSprite("shown", {0, 0});
  auto* doomed = AddSprite("doomed", {0, 0});
  Destroy(doomed->gameObject());
  Frame();
  EXPECT_EQ(DrawnNames(), std::vector<std::string>{"shown"});
  // Disabled and inactive renderers are not registered at all, so the count covers only what could
  // be drawn.
  EXPECT_EQ(renderer->registeredCount(), 1u);  // the doomed one left in the sweep

  disabled->SetEnabled(true);
  inactive->gameObject()->SetActive(true);
  parent->SetActive(true);
  label->SetActive(true);
  Frame();
  // These renderers come back after "shown" was already registered, yet are drawn ahead of it:
  // ties follow creation, not registration.
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"disabled", "inactive", "child", "hidden", "shown"}));
  Destroy(parent);
  // Removes only the component and leaves its object alive, while the line before takes the child
  // along with its parent.
  Destroy(label->GetComponent<TextMesh>());
  Frames(2);
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"disabled", "inactive", "shown"}));
  EXPECT_EQ(renderer->registeredCount(), 3u);
}

TEST_F(RendererTest, PolylinesInPixelsWithWidthsAndCulledByTheirWidenedBox) {
  auto* line = GameObject::Create("trail")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {0.5f, 1, 0});
  line->SetPosition(2, {-0.5f, 1.5f, 0});
  line->SetStartWidth(0.2f);
  line->SetEndWidth(0.05f);
  line->SetColor(Color::green());
  // Three positions make 2 the last valid index, and reading past it throws instead of growing the
  // line.
  EXPECT_THROW(line->GetPosition(3), AssertionFailure);
  Frame();
  auto lines = recorder->lastFrame().polylines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].points.size(), 3u);
  ExpectNear(lines[0].points[0], {100, 200});
  ExpectNear(lines[0].points[1], {150, 300});
  ExpectNear(lines[0].points[2], {50, 350});
  // Widths are scaled like positions: 0.2 units become 20 pixels and 0.05 units become 5.
  EXPECT_NEAR(lines[0].startWidth, 20, 1e-3f);
  EXPECT_NEAR(lines[0].endWidth, 5, 1e-3f);
  EXPECT_EQ(lines[0].color, Color::green());

  // Points just right of the view, but half the width reaches in.
  line->SetPositions({{1.05f, 0, 0}, {1.05f, 1, 0}});
  Frame();
  EXPECT_EQ(recorder->lastFrame().polylines().size(), 1u);
  line->SetPositions({{1.11f, 0, 0}, {1.11f, 1, 0}});
  Frame();
  EXPECT_EQ(recorder->lastFrame().polylines().size(), 0u);
  EXPECT_EQ(renderer->culledLastFrame(), 1u);
  line->SetPositionCount(1);  // a single point is no line
  Frame();
  // The line is skipped before the culling test, so it counts neither as drawn nor as culled.
  EXPECT_EQ(renderer->culledLastFrame(), 0u);
  EXPECT_TRUE(recorder->lastFrame().draws.empty());
}

TEST_F(RendererTest, TextsAtTheirObjectWithALineHeightInPixelsAndCulledByAnEstimatedBox) {
  auto* go = GameObject::Create("power");
  go->transform()->SetPosition(Vector3{0.5f, -1, 0});
  // Only the vertical scale enters the line height: 0.3 units times 2 is 0.6, or 60 pixels.
  go->transform()->SetLocalScale({1, 2, 1});
  auto* text = go->AddComponent<TextMesh>();
  text->SetText("128");
  text->SetFontSize(0.3f);
  text->SetColor(Color::red());
  // Has no text, so it must add no draw. It also stays out of the culled count, which is why the
  // last check of this test expects 1.
  GameObject::Create("empty")->AddComponent<TextMesh>();
  Frame();
  auto texts = recorder->lastFrame().texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "128");
  ExpectNear(texts[0].center, {150, 100});
  EXPECT_NEAR(texts[0].lineHeight, 60, 1e-3f);
  EXPECT_EQ(texts[0].color, Color::red());

  // Ten glyphs on a 0.6 unit line are about 3.6 units wide: centred 1.5 units right of the view's
  // edge, the text still reaches into it; a single glyph there does not.
  go->transform()->SetPosition(Vector3{2.5f, 0, 0});
  text->SetText("1234567890");
  Frame();
  EXPECT_EQ(recorder->lastFrame().texts().size(), 1u);
  text->SetText("1");
  Frame();
  EXPECT_EQ(recorder->lastFrame().texts().size(), 0u);
  EXPECT_EQ(renderer->culledLastFrame(), 1u);
}

TEST_F(RendererTest, ATextsOutlineIsRecordedInPixelsAndFadesWithTheText) {
  auto* go = GameObject::Create("power");
  go->transform()->SetLocalScale({1, 2, 1});
  auto* text = go->AddComponent<TextMesh>();
  text->SetText("12");
  text->SetFontSize(0.3f);
  // Half transparent, so that the fading of the outline can be told from its own alpha.
  text->SetColor({1, 1, 1, 0.5f});
  Frame();
  ASSERT_EQ(recorder->lastFrame().texts().size(), 1u);
  EXPECT_EQ(recorder->lastFrame().texts()[0].outlineWidth, 0.0f) << "none by default";

  // 0.05 units under a vertical scale of 2, 100 pixels a unit.
  text->SetOutlineWidth(0.05f);
  text->SetOutlineColor({0.1f, 0.2f, 0.3f, 0.8f});
  Frame();
  // A copy, so it does not depend on the recorder's storage.
  TextDraw drawn = recorder->lastFrame().texts().at(0);
  EXPECT_NEAR(drawn.outlineWidth, 10, 1e-3f);
  EXPECT_EQ(drawn.outlineColor.r, 0.1f);
  EXPECT_EQ(drawn.outlineColor.b, 0.3f);
  // The outline's alpha is multiplied by the text's: 0.8 times 0.5 gives 0.4. The other channels
  // stay as they were set.
  EXPECT_NEAR(drawn.outlineColor.a, 0.4f, 1e-6f);
  EXPECT_EQ(drawn.color.a, 0.5f);

  // Clamped to zero, not taken as an absolute value, which would have given 200 pixels.
  text->SetOutlineWidth(-1.0f);
  Frame();
  EXPECT_EQ(recorder->lastFrame().texts().at(0).outlineWidth, 0.0f) << "a negative width draws none";
}

// Makes systems whose numbers are easy to follow. Four particles over a lifetime of 1 s are born
// 0.25 s apart, and at a speed of 1 unit a second the distance from the origin equals the age.
class ParticleProbe {
 public:
  static ParticleSystem* Make(const std::string& name, Vector2 at) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* p = go->AddComponent<ParticleSystem>();
    p->SetParticleCount(4);
    p->SetStartLifetime(1);
    p->SetStartSpeed(1);
    p->SetStartSize(0.1f);
    p->SetStartColor(Color::red());
    return p;
  }
};

// Turns pixel distances back into units and sorts them, so the checks do not depend on the order
// in which particles are drawn. For these systems the result reads as ages, youngest first.
std::vector<float> Distances(const std::vector<Recorder::SpriteRecord>& sprites, Vector2 originPx) {
  std::vector<float> d;
  for (auto& s : sprites) d.push_back(Vector2::Distance(s.draw.center, originPx) / 100.0f);
  std::sort(d.begin(), d.end());
  return d;
}

TEST_F(RendererTest, ParticlesAreADeterministicPatternOfTheSystemsTime) {
  auto* p = ParticleProbe::Make("dust", {0.2f, 0.4f});
  p->SetRandomSeed(7);
  Frames(33);  // 0.55 s: born at 0, 0.25 and 0.5
  auto sprites = recorder->lastFrame().sprites();
  ASSERT_EQ(sprites.size(), 3u);
  // The system at (0.2, 0.4) has its origin at pixel (120, 240). At 0.55 s the three births give
  // ages of 0.05, 0.30 and 0.55.
  std::vector<float> d = Distances(sprites, {120, 240});
  EXPECT_NEAR(d[0], 0.05f, 1e-3f);
  EXPECT_NEAR(d[1], 0.30f, 1e-3f);
  EXPECT_NEAR(d[2], 0.55f, 1e-3f);
  for (auto& s : sprites) {
    EXPECT_FALSE(s.sprite.has_value());  // plain squares
    ExpectNear(s.draw.size, {10, 10});
    EXPECT_EQ(s.draw.color.r, 1.0f);
    float age = Vector2::Distance(s.draw.center, {120, 240}) / 100.0f;
    // The alpha falls in a straight line from 1 at birth to 0 at the end of the 1 s lifetime, so
    // it can be computed from the distance alone.
    EXPECT_NEAR(s.draw.color.a, 1.0f - age, 1e-3f);  // fading out over the lifetime
  }
  Frames(120);
  // By now all four births of the first second have happened, and particles that reach their
  // lifetime are born again, so the count holds at four.
  EXPECT_EQ(recorder->lastFrame().sprites().size(), 4u);

  // Another system with the same seed and time draws the same pattern; another seed does not.
  auto centres = [](const std::vector<Recorder::SpriteRecord>& s) {
    std::vector<std::pair<float, float>> c;
    for (auto& r : s) c.emplace_back(r.draw.center.x, r.draw.center.y);
    return c;
  };
  p->Play();
  Frames(33);
  auto first = centres(recorder->lastFrame().sprites());
  p->SetRandomSeed(8);
  // A frame of zero length draws again without moving the time on, so the seed is the only thing
  // that changes between the patterns.
  Frame(0);
  EXPECT_NE(centres(recorder->lastFrame().sprites()), first);
  p->SetRandomSeed(7);
  Frame(0);
  // Going back to the first seed restores the exact pattern. The positions come from seed and
  // time, with nothing carried over from the frames drawn in between.
  EXPECT_EQ(centres(recorder->lastFrame().sprites()), first);

  // Stopping removes the living particles too; they do not finish their lifetimes.
  p->Stop();
  Frame();
  EXPECT_TRUE(recorder->lastFrame().draws.empty());
}

TEST_F(RendererTest, ParticlesLeaveTheEnginesRandomSequenceAlone) {
  Random::InitState(99);
  float expected = Random::value();
  // Starts the same sequence again, so the next value drawn has to be `expected` unless something
  // in between takes one.
  Random::InitState(99);
  ParticleProbe::Make("a", {0, 0});
  ParticleProbe::Make("b", {0.5f, 0});
  Frames(30);
  // Proves that particles really were drawn; without them the comparison below would hold for no
  // reason.
  EXPECT_GT(renderer->drawnLastFrame(), 0u);
  EXPECT_EQ(Random::value(), expected);
}

TEST_F(RendererTest, TheRecorderHasNoPixelsForAScreenshot) {
  Frame();
  // Fails by returning false and leaving a warning, not by throwing, so a caller that asks for a
  // screenshot can go on.
  EXPECT_FALSE(recorder->SaveScreenshot("shot.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no screenshot written to shot.png"));
}

// Headless game tests install no renderer: renderer components then draw nothing and say nothing.
class NoRendererTest : public testing_support::EngineFixture {};

TEST_F(NoRendererTest, RendererComponentsSkipSilently) {
  GameObject::Create("Main Camera")->AddComponent<Camera>();
  auto* go = GameObject::Create("everything");
  go->AddComponent<SpriteRenderer>()->SetSprite(MakeSprite("rock", 20, 20));
  go->AddComponent<LineRenderer>()->SetPositions({{0, 0, 0}, {1, 1, 0}});
  go->AddComponent<TextMesh>()->SetText("12");
  auto* particles = go->AddComponent<ParticleSystem>();
  // Several frames, so that the components also run their updates with no renderer to draw them.
  Frames(3);
  // The system plays from the moment it is added and keeps its state without a renderer. This is
  // read before Destroy(go), after which the pointer is no longer good.
  EXPECT_TRUE(particles->isPlaying());
  // Off, on and destroyed takes the components through their enable, disable and teardown paths,
  // which must also cope with the absent renderer.
  go->SetActive(false);
  go->SetActive(true);
  Destroy(go);
  Frame();
  EXPECT_EQ(log.lines().size(), 0u);
}

}  // namespace

namespace {

// Each frame's size carries its number, so the frames left can be identified. With a capacity of
// 3, frames 8, 9 and 10 remain of ten, the oldest at the front.
TEST(RecordingRenderDeviceTest, KeepsOnlyTheNewestFrames) {
  engine::RecordingRenderDevice device(3);
  for (int i = 1; i <= 10; ++i) {
    device.BeginFrame({i, i}, engine::Color::black());
    device.EndFrame();
  }
  ASSERT_EQ(device.frames().size(), 3u);
  EXPECT_EQ(device.frames().front().pixelSize, (engine::Vector2Int{8, 8}));
  EXPECT_EQ(device.lastFrame().pixelSize, (engine::Vector2Int{10, 10}));
}

}  // namespace

namespace {

class SlicedSpriteTest : public testing_support::EngineFixture {};

TEST_F(SlicedSpriteTest, ASlicedSpriteIsDrawnAtItsDrawSizeWithItsBorderUnstretched) {
  using namespace engine;
  engine().Install(std::make_unique<Display>(Vector2Int{200, 400}));
  auto device = std::make_unique<RecordingRenderDevice>();
  // As in the other fixture, the pointer is taken before the device moves into the renderer.
  RecordingRenderDevice* recorder = device.get();
  engine().Install(std::make_unique<Renderer>(std::move(device)));
  auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
  camera->SetOrthographicSize(2.0f);  // 100 pixels a unit
  auto frame = std::make_shared<Sprite>();
  frame->texture = "frame.png";
  frame->rect = {0, 0, 40, 40};
  // MakeSprite() fixes 100 pixels per unit and sets no border, so this sprite is built by hand. At
  // 40 pixels per unit, its 10 pixel borders are 0.25 units wide.
  frame->pixelsPerUnit = 40;  // one unit at scale 1
  frame->border = {10, 10, 10, 10};
  auto* board = GameObject::Create("Board")->AddComponent<SpriteRenderer>();
  board->SetSprite(frame);
  board->SetDrawMode(SpriteDrawMode::Sliced);
  board->SetDrawSize({3.0f, 2.0f});
  EXPECT_EQ(board->size(), (Vector2{3.0f, 2.0f}));
  // In Sliced mode the bounds follow the draw size, not the sprite's own size of one unit, and lie
  // centred on the object.
  EXPECT_EQ(board->bounds(), (Rect{-1.5f, -1.0f, 3.0f, 2.0f}));
  Frame();
  auto sprites = recorder->lastFrame().sprites();
  // Three columns by three rows. The board is 300 pixels wide on a 200 pixel display, so the left
  // corners lie wholly off screen. All nine pieces are drawn even so, which shows that culling
  // judges the board as a whole.
  ASSERT_EQ(sprites.size(), 9u);
  // The lower-left corner keeps its 10 texture pixels (a quarter unit, 25 screen pixels).
  EXPECT_EQ(sprites[0].sprite->rect, (Rect{0, 0, 10, 10}));
  EXPECT_FLOAT_EQ(sprites[0].draw.size.x, 25.0f);
  // The board's left edge is at 100 - 150 = -50 pixels, and the corner's centre lies half of its
  // 25 pixels further right, at -37.5.
  EXPECT_FLOAT_EQ(sprites[0].draw.center.x, 100.0f - 150.0f + 12.5f);
  // The centre stretches over what the borders leave.
  EXPECT_EQ(sprites[4].sprite->rect, (Rect{10, 10, 20, 20}));
  // Two borders of 0.25 units leave 3 - 0.5 = 2.5 units across and 2 - 0.5 = 1.5 up, so the 20
  // texture pixels stretch by a different factor on each axis.
  EXPECT_FLOAT_EQ(sprites[4].draw.size.x, 250.0f);
  EXPECT_FLOAT_EQ(sprites[4].draw.size.y, 150.0f);
}

}  // namespace
