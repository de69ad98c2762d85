// Panels kept inside the safe area on the headless display: the anchors measured against the
// canvas, the oldest panel watching rotations, safe-area changes and resizes, one event per
// change, and the registry living as long as the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "Quillmere/QMHelpers/Component/UI/SafeArea.h"
#include "engine/ui/UIFixture.h"

using namespace engine;
using Quillmere::QMHelpers::Component::UI::SafeArea;

namespace {

class SafeAreaTest : public testing_support::UIFixture {
 protected:
  SafeAreaTest() {
    changed = SafeArea::OnResolutionOrOrientationChanged().Connect([this] { ++events; });
  }

  // A panel over the whole canvas, its canvas set before its creation step as a scene would.
  SafeArea* Panel(const std::string& name, bool uiRect = true) {
    GameObject* go = uiRect ? GameObject::CreateUI(name, root()) : GameObject::Create(name);
    go->SetActive(false);
    if (auto* rt = Rect(go)) {
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({1, 1});
      rt->SetSizeDelta({0, 0});
    }
    auto* area = go->AddComponent<SafeArea>();
    area->canvas = canvas;
    go->SetActive(true);
    return area;
  }
  static Vector2 Min(const SafeArea* a) { return Rect(a->gameObject())->anchorMin(); }
  static Vector2 Max(const SafeArea* a) { return Rect(a->gameObject())->anchorMax(); }

  int events = 0;
  Connection changed;
};

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
}

TEST_F(SafeAreaTest, ThePanelCoversTheSafeAreaOfItsCanvas) {
  display->SetPixelSize({1080, 2160});
  display->OverrideSafeArea(engine::Rect{0, 0, 1080, 2000});
  SafeArea* panel = Panel("Top");
  ExpectNear(Min(panel), {0, 0});
  ExpectNear(Max(panel), {1, 2000.0f / 2160.0f});
  EXPECT_NEAR(Max(panel).y, 0.9259f, 1e-4f);
  EXPECT_EQ(Rect(panel->gameObject())->sizeDelta(), (Vector2{0, 0})) << "the offsets are left alone";
  Frames(3);
  EXPECT_EQ(events, 0);
}

TEST_F(SafeAreaTest, AChangeOfTheSafeAreaAloneRefitsEveryPanelSilently) {
  SafeArea* top = Panel("Top");
  SafeArea* bottom = Panel("Bottom");
  Frame();
  display->OverrideSafeArea(engine::Rect{0, 96, 1080, 1728});
  Frame();
  for (SafeArea* panel : {top, bottom}) {
    ExpectNear(Min(panel), {0, 96.0f / 1920.0f});
    ExpectNear(Max(panel), {1, 1824.0f / 1920.0f});
  }
  EXPECT_EQ(events, 0);
  Frames(3);
  EXPECT_EQ(events, 0);
}

TEST_F(SafeAreaTest, OnAMobileARotationRaisesOneEventAndRefitsWhenTheSafeAreaMovedToo) {
  display->SetIsMobilePlatform(true);
  SafeArea* panel = Panel("Top");
  Frame();
  // Turned: orientation and size in one frame, with the notch now on the left.
  display->SetPixelSize({1920, 1080});
  display->OverrideSafeArea(engine::Rect{80, 0, 1840, 1080});
  Frame();
  EXPECT_EQ(events, 1);
  ExpectNear(Min(panel), {80.0f / 1920.0f, 0});
  Frames(3);
  EXPECT_EQ(events, 1);
  // Upside down at the same size: the orientation alone.
  display->OverrideOrientation(ScreenOrientation::LandscapeRight);
  Frame();
  EXPECT_EQ(events, 2);
}

TEST_F(SafeAreaTest, OnADesktopAResizeRaisesTheEventWithoutARefitAndOrientationIsNotWatched) {
  SafeArea* panel = Panel("Top");
  Frame();
  display->OverrideOrientation(ScreenOrientation::PortraitUpsideDown);
  Frames(2);
  EXPECT_EQ(events, 0);
  // The window grows; its safe area is the whole window, which moves the anchors nowhere.
  display->OverrideSafeArea(engine::Rect{0, 0, 1080, 1920});
  display->SetPixelSize({1200, 1920});
  Frame();
  EXPECT_EQ(events, 1) << "the safe area at the old size is no change";
  ExpectNear(Max(panel), {1, 1});
  Frames(2);
  EXPECT_EQ(events, 1);
}

TEST_F(SafeAreaTest, OnlyTheOldestLivePanelWatches) {
  SafeArea* first = Panel("First");
  Frame();
  // Created later, it fits itself at once.
  display->OverrideSafeArea(engine::Rect{0, 0, 1080, 1800});
  SafeArea* second = Panel("Second");
  ExpectNear(Max(second), {1, 1800.0f / 1920.0f});
  // While the oldest is inactive nothing is noticed.
  first->gameObject()->SetActive(false);
  display->OverrideSafeArea(engine::Rect{0, 0, 1080, 1700});
  Frames(2);
  ExpectNear(Max(second), {1, 1800.0f / 1920.0f});
  // Once it is gone the next one watches.
  Destroy(first->gameObject());
  Frames(2);
  ExpectNear(Max(second), {1, 1700.0f / 1920.0f});
}

TEST_F(SafeAreaTest, APanelWithoutAUIRectangleChangesNothingButStillWatchesForTheOthers) {
  SafeArea* plain = Panel("Plain", false);
  SafeArea* panel = Panel("Panel");
  Frame();
  display->OverrideSafeArea(engine::Rect{0, 0, 1080, 1500});
  Frame();
  ExpectNear(Max(panel), {1, 1500.0f / 1920.0f});
  EXPECT_EQ(plain->transform()->localScale(), Vector3::one());
}

TEST_F(SafeAreaTest, ACanvasOfNoSizeChangesNothing) {
  Destroy(camera->gameObject());
  Frame();
  canvas->SetReferenceResolution({0, 0});
  display->OverrideSafeArea(engine::Rect{0, 0, 1080, 1500});
  SafeArea* panel = Panel("Panel");
  ExpectNear(Min(panel), {0, 0});
  ExpectNear(Max(panel), {1, 1});
}

TEST_F(SafeAreaTest, AMissingCanvasIsAnErrorInTheLogNotACrash) {
  GameObject* go = GameObject::CreateUI("No Canvas", root());
  testing_support::ExpectErrors expected("SafeArea on No Canvas: no canvas is set");
  go->AddComponent<SafeArea>();
  display->OverrideSafeArea(engine::Rect{0, 0, 1080, 1500});
  Frame();
}

TEST_F(SafeAreaTest, AListenerThatGoesIsNoLongerCalled) {
  struct Listener : Behaviour {
    int* calls = nullptr;
    Connection connection;
    void Awake() override {
      connection = SafeArea::OnResolutionOrOrientationChanged().Connect([this] { ++*calls; });
    }
  };
  Panel("Panel");
  int calls = 0;
  GameObject* go = GameObject::Create("Listener");
  go->SetActive(false);
  go->AddComponent<Listener>()->calls = &calls;
  go->SetActive(true);
  display->SetPixelSize({1000, 1920});
  Frame();
  EXPECT_EQ(calls, 1);
  Destroy(go);
  Frame();
  display->SetPixelSize({900, 1920});
  Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(events, 2);
}

// The registry and the screen values last seen belong to the engine: a new one takes them afresh
// from its own screen at its first panel.
TEST(SafeAreaEngineTest, ANewEngineStartsWithAnEmptyRegistry) {
  auto run = [](Vector2Int size, engine::Rect safe) {
    Engine engine;
    auto& display = engine.Install(std::make_unique<Display>(size));
    display.OverrideSafeArea(safe);
    int events = 0;
    Connection c = SafeArea::OnResolutionOrOrientationChanged().Connect([&] { ++events; });
    GameObject* go = GameObject::CreateUI("Panel");
    go->AddComponent<SafeArea>();  // no canvas: logged, the watch goes on
    engine.Tick(1.0f / 60.0f);
    engine.Tick(1.0f / 60.0f);
    int before = events;
    display.SetPixelSize({size.x, size.y + 100});
    engine.Tick(1.0f / 60.0f);
    return std::pair{before, events};
  };
  testing_support::ExpectErrors expected("no canvas is set");
  EXPECT_EQ(run({1080, 1920}, {0, 0, 1080, 1800}), (std::pair{0, 1}));
  // Not a change of the last engine's screen, and its own panel watches.
  EXPECT_EQ(run({1080, 2400}, {0, 0, 1080, 2280}), (std::pair{0, 1}));
}

}  // namespace
