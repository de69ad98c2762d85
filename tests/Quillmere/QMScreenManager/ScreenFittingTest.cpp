// Objects fitted to the screen: scale, UI size and position by shares of the visible world (10.8 x
// 19.2 units on the 1080 x 1920 display with a camera of orthographic size 9.6), scale kept in
// proportion a frame after start, and one of four values by the screen's shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Component/ValueByScreenRatio.h"
#include "Quillmere/QMHelpers/Data/ScreenRatio.h"
#include "Quillmere/QMScreenManager/Scripts/Components/FitScaleToScreen.h"
#include "Quillmere/QMScreenManager/Scripts/Components/FitSizeToScreen.h"
#include "Quillmere/QMScreenManager/Scripts/Components/PositionByScreen.h"
#include "Quillmere/QMScreenManager/Scripts/Components/ScaleAspectRatioFitter.h"
#include "Quillmere/QMScreenManager/Scripts/Debug/PositionByScreenDebugger.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;
using Quillmere::QMHelpers::Component::ScreenRatio;
using Quillmere::QMHelpers::Component::ValueByScreenRatio;
using Quillmere::QMScreenManager::ScreenManager;
using namespace Quillmere::QMScreenManager::Components;

namespace {

// Each case gets a scene whose ScreenManager measures through one orthographic camera. `display`
// refers to an object the engine owns, so a case resizes it but must not delete it.
class ScreenFittingTest : public testing_support::EngineFixture {
 protected:
  ScreenFittingTest() : display(engine().Install(std::make_unique<Display>(Vector2Int{1080, 1920}))) {
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
    manager = GameObject::Create("Screen")->AddComponent<ScreenManager>();
    manager->SetMainCamera(camera);
  }

  // A component on a new object, set up by `setUp` before its steps run.
  template <typename T, typename F>
  T* Make(F setUp, bool ui = false, Vector3 scale = {2, 3, 4}) {
    // The object is switched off before the component is added, so the component runs nothing
    // until `setUp` has filled in its fields. Listeners added in `setUp` therefore catch the first
    // event too.
    GameObject* go = ui ? GameObject::CreateUI("Fitted") : GameObject::Create("Fitted");
    go->SetActive(false);
    // The default scale differs on each axis, so an axis left alone can be told from one that was
    // written.
    go->transform()->SetLocalScale(scale);
    T* component = go->AddComponent<T>();
    setUp(*component);
    go->SetActive(true);
    return component;
  }
  static Vector3 ScaleOf(const Component* c) { return c->transform()->localScale(); }

  Display& display;
  Camera* camera = nullptr;
  ScreenManager* manager = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct ScaleCase {
  const char* name;
  FitScaleToScreen::Axis axis;
  Vector2 fitRatio, multiplier;
  Vector3 expected;  // from the scale (2, 3, 4)
};

class FitScaleTable : public ScreenFittingTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(FitScaleTable, AnAxisChangesOnlyWhenItsShareIsAboveZero) {
  const ScaleCase& c = GetParam();
  auto* fit = Make<FitScaleToScreen>([&](FitScaleToScreen& f) {
    f.SetFitRatio(c.fitRatio);
    f.SetMultiplier(c.multiplier);
    f.selectedAxis = c.axis;
  });
  Frame();
  ExpectNear(ScaleOf(fit), c.expected);
}

// A fitted axis becomes share * visible size * multiplier: 0.5 * 10.8 * 2 = 10.8 across and 0.25 *
// 19.2 * 0.5 = 2.4 up. An unselected axis keeps its old 2 or 3 even with a share of 1. z ends at 0
// in each row, NoAxis included, so the scale is written back whatever the axis.
INSTANTIATE_TEST_SUITE_P(
    Scales, FitScaleTable,
    testing::Values(
        ScaleCase{"HalfTheWidth", FitScaleToScreen::Axis::Both, {0.5f, 0}, {1, 1}, {5.4f, 3, 0}},
        ScaleCase{"BothWithMultipliers", FitScaleToScreen::Axis::Both, {0.5f, 0.25f}, {2, 0.5f}, {10.8f, 2.4f, 0}},
        ScaleCase{"XOnlyNeverTouchesY", FitScaleToScreen::Axis::X, {0.5f, 1}, {1, 1}, {5.4f, 3, 0}},
        ScaleCase{"YOnly", FitScaleToScreen::Axis::Y, {1, 0.5f}, {1, 1}, {2, 9.6f, 0}},
        ScaleCase{"NegativeSharesAreLeftAlone", FitScaleToScreen::Axis::Both, {-1, -0.5f}, {3, 3}, {2, 3, 0}},
        ScaleCase{"NoAxis", static_cast<FitScaleToScreen::Axis>(0), {1, 1}, {1, 1}, {2, 3, 0}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Turning the display keeps the world height of 19.2 and widens the world to 34.13, so half of it
// gives a scale of 17.07 and the whole of it a UI width of 3413.3.
TEST_F(ScreenFittingTest, FittedComponentsFollowEachNewWorldSizeAndLetGoWhenDestroyed) {
  auto* scale = Make<FitScaleToScreen>([](FitScaleToScreen& f) { f.SetFitRatio({0.5f, 0}); });
  auto* size = Make<FitSizeToScreen>([](FitSizeToScreen& f) { f.SetFitRatio({1, 0.25f}); }, true);
  Frame();
  display.SetPixelSize({1920, 1080});  // a world of 34.13 x 19.2
  Frame();
  EXPECT_NEAR(ScaleOf(scale).x, 0.5f * 19.2f * 1920 / 1080, 1e-3f);
  EXPECT_NEAR(static_cast<RectTransform*>(size->transform())->sizeDelta().x, 100 * 19.2f * 1920 / 1080, 1e-1f);
  // Counted while both fitters live. Each holds one entry, so the count must fall by two, whatever
  // else is listening.
  std::size_t listeners = manager->OnScreenWorldSizeChange.size();
  Destroy(scale->gameObject());
  Destroy(size->gameObject());
  // The frame lets both destructions take effect before the listeners are counted.
  Frame();
  EXPECT_EQ(manager->OnScreenWorldSizeChange.size(), listeners - 2);
  // One more announcement with both objects gone: a handler left behind would run here on a
  // destroyed component.
  display.SetPixelSize({1080, 1920});
  Frame();
}

// The size is share * visible size * multiplier * 100, so the width is 1 * 10.8 * 1 * 100 = 1080
// and the height 0.25 * 19.2 * 2 * 100 = 960.
TEST_F(ScreenFittingTest, FitSizeUsesAHundredUIUnitsAWorldUnit) {
  auto* fit = Make<FitSizeToScreen>(
      [](FitSizeToScreen& f) {
        f.SetFitRatio({1, 0.25f});
        f.SetMultiplier({1, 2});
      },
      true);
  Frame();
  Vector2 size = static_cast<RectTransform*>(fit->transform())->sizeDelta();
  EXPECT_NEAR(size.x, 1080, 1e-2f);
  EXPECT_NEAR(size.y, 960, 1e-2f);
}

// A share runs from -1 to 1 with 0 at the origin, and 100 pixels of offset make one world unit: x
// = 5.4 - 0.5 = 4.9 and y = -9.6 + 1 = -8.6.
TEST_F(ScreenFittingTest, PositionByScreenMeasuresFromTheWorldOriginNotTheCamera) {
  camera->transform()->SetPosition({100, 50, -10});
  auto* place = Make<PositionByScreen>([](PositionByScreen& p) {
    p.SetPositionRatio({1, -1});
    p.SetPixelOffset({-50, 100});
  });
  place->gameObject()->AddComponent<Quillmere::QMScreenManager::Debug::PositionByScreenDebugger>();
  Frame();
  ExpectNear(place->transform()->position(), {4.9f, -8.6f, 0});

  // One axis only: the other keeps its place.
  auto* xOnly = Make<PositionByScreen>([](PositionByScreen& p) {
    p.axis = PositionByScreen::Axis::X;
    p.SetPositionRatio({-1, 1});
  });
  Frame();
  EXPECT_NEAR(xOnly->transform()->position().x, -5.4f, 1e-4f);
  // With its share of 1, y would go to 9.6 if the choice of axis were ignored.
  EXPECT_EQ(xOnly->transform()->position().y, 0.0f);
}

// The x scale leads here: y = 2 * 0.5 = 1 and z = 2 * 1 = 2. As y already starts at 1, only z
// shows whether the proportions have been applied.
TEST_F(ScreenFittingTest, TheAspectFitterAppliesItsProportionsAFrameAfterItsStart) {
  auto* fitter = Make<ScaleAspectRatioFitter>(
      [](ScaleAspectRatioFitter& f) {
        f.yRatio = 0.5f;
        f.zRatio = 1;
      },
      false, {2, 1, 1});
  Frame();  // its start step
  ExpectNear(ScaleOf(fitter), {2, 1, 1});
  Frame();
  ExpectNear(ScaleOf(fitter), {2, 1, 2});
  // Afterwards on every new world size, whatever the size.
  fitter->transform()->SetLocalScale({4, 0, 0});
  // With y and z at 0, both must be worked out anew from x = 4. The new pixel width only sets this
  // off and does not enter the result.
  display.SetPixelSize({1000, 1920});
  Frame();
  ExpectNear(ScaleOf(fitter), {4, 2, 4});

  struct ModeCase {
    ScaleAspectRatioFitter::AspectMode mode;
    Vector3 expected;
  };
  // The leading axis keeps its scale and multiplies the other two ratios, while its own ratio
  // plays no part. From (1, 3, 5) with ratios (2, 4, 1), a leading y gives (3 * 2, 3, 3 * 1) and a
  // leading z gives (5 * 2, 5 * 4, 5). A mode outside the enum changes nothing.
  for (ModeCase c : {ModeCase{ScaleAspectRatioFitter::AspectMode::YControlsXZ, {6, 3, 3}},
                     ModeCase{ScaleAspectRatioFitter::AspectMode::ZControlsXY, {10, 20, 5}},
                     ModeCase{static_cast<ScaleAspectRatioFitter::AspectMode>(7), {1, 3, 5}}}) {
    auto* f = Make<ScaleAspectRatioFitter>(
        [&](ScaleAspectRatioFitter& s) {
          s.aspectMode = c.mode;
          s.xRatio = 2;
          s.yRatio = 4;
          s.zRatio = 1;
        },
        false, {1, 3, 5});
    Frames(2);
    ExpectNear(ScaleOf(f), c.expected);
  }
}

TEST_F(ScreenFittingTest, WithoutAScreenManagerTheFittersLogAnErrorAndDoNothing) {
  Destroy(manager->gameObject());
  // The manager has to be gone before the fitters start, or they would find it.
  Frame();
  testing_support::ExpectErrors expected({"FitScaleToScreen on Fitted: no screen manager", "FitSizeToScreen on Fitted",
                                          "PositionByScreen on Fitted", "ScaleAspectRatioFitter on Fitted"});
  auto* scale = Make<FitScaleToScreen>([](FitScaleToScreen& f) { f.SetFitRatio({1, 1}); });
  Make<FitSizeToScreen>([](FitSizeToScreen&) {}, true);
  auto* place = Make<PositionByScreen>([](PositionByScreen& p) { p.SetPositionRatio({1, 1}); });
  Make<ScaleAspectRatioFitter>([](ScaleAspectRatioFitter&) {});
  // More than one frame is needed, because the aspect fitter acts a frame after its start.
  Frames(3);
  // z is still 4, whereas a fit that ran would have set it to 0.
  ExpectNear(ScaleOf(scale), {2, 3, 4});
  ExpectNear(place->transform()->position(), {0, 0, 0});
}

struct RatioCase {
  const char* name;
  Vector2Int pixels;
  float expected;
};

class RatioTable : public ScreenFittingTest, public testing::WithParamInterface<RatioCase> {};

// The ratio is width / height, and a band starts only above its threshold: 600 / 1000 is not above
// 0.6 and gives 2, while 1080 / 2400 = 0.45 lies between 0.4 and 0.545 and gives 3.
TEST_P(RatioTable, TheRatioPicksItsBandAndAThresholdTakesTheLowerOne) {
  display.SetPixelSize(GetParam().pixels);
  std::vector<float> values;
  Make<ValueByScreenRatio>([&](ValueByScreenRatio& v) {
    v.wideValue = 1;
    v.normalValue = 2;
    v.longValue = 3;
    v.longestValue = 4;
    v.ratioChangeEvent.AddListener([&](float value) { values.push_back(value); });
  });
  Frame();
  // Comparing the whole list also shows that the first frame emits just once.
  EXPECT_EQ(values, std::vector<float>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(Shapes, RatioTable,
                         testing::Values(RatioCase{"Tablet", {1536, 2048}, 1}, RatioCase{"Exactly0_6", {600, 1000}, 2},
                                         RatioCase{"Portrait", {1080, 1920}, 2},
                                         RatioCase{"Exactly0_545", {545, 1000}, 3}, RatioCase{"Long", {1080, 2400}, 3},
                                         RatioCase{"Exactly0_4", {400, 1000}, 4},
                                         RatioCase{"Longest", {1080, 2880}, 4}),
                         [](const testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenFittingTest, ValueByScreenRatioEmitsOnceAtEachChangeInTheLateStep) {
  std::vector<float> values;
  // Notes in each per-frame step how many values have been emitted so far. Both pointers must be
  // set before the first frame, as Update reads through them unchecked.
  struct Reader : Behaviour {
    std::vector<float>* values = nullptr;
    std::vector<std::size_t>* seenInUpdate = nullptr;
    void Update() override { seenInUpdate->push_back(values->size()); }
  };
  std::vector<std::size_t> seen;
  auto* v = Make<ValueByScreenRatio>([&](ValueByScreenRatio& r) {
    r.normalValue = 2;
    r.longValue = 3;
    r.ratioChangeEvent.AddListener([&](float value) { values.push_back(value); });
  });
  auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
  reader->values = &values;
  reader->seenInUpdate = &seen;
  Frame();
  Frames(3);
  EXPECT_EQ(values, std::vector<float>{2});
  display.SetPixelSize({1080, 2400});
  Frame();
  EXPECT_EQ(values, (std::vector<float>{2, 3}));
  // Reader runs before the late step emits 3, so it still counts one value, the 2 from the first
  // frame.
  EXPECT_EQ(seen.back(), 1u) << "not yet in the per-frame step of that frame";
  EXPECT_EQ(v->width, 1080);
  EXPECT_EQ(v->height, 2400);
  EXPECT_FLOAT_EQ(v->ratio, 0.45f);
  Frames(3);
  EXPECT_EQ(values.size(), 2u);

  // Without a listener it still records the size.
  v->ratioChangeEvent.RemoveAllListeners();
  display.SetPixelSize({1536, 2048});
  Frame();
  EXPECT_EQ(v->width, 1536);
  EXPECT_FLOAT_EQ(v->ratio, 0.75f);
}

// The unqualified name is the Component table, through the using declaration; the Data table must
// be written out in full. They disagree on Wide, so 0.7 lies above one limit and below the other.
TEST(ScreenRatioTest, TheTwoTablesOfThresholds) {
  EXPECT_EQ(ScreenRatio::Wide, 0.6f);
  EXPECT_EQ(ScreenRatio::Normal, 0.545f);
  EXPECT_EQ(ScreenRatio::Long, 0.4f);
  EXPECT_EQ(Quillmere::QMHelpers::Data::ScreenRatio::Wide, 0.725f);
}

}  // namespace
