/*
 * Checks how ScreenManager measures the visible world through its camera, records the display's
 * pixel size and announces changes of it. A case alters the display or the camera, runs frames,
 * then reads the static functions or the texts gathered by Listen. The world size follows the
 * camera at once, while a new pixel size is recorded only when a frame runs. That record can be
 * read after the manager is gone, but a world size cannot.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

using engine::Camera;
using engine::Display;
using engine::GameObject;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using Quillmere::QMScreenManager::ScreenManager;

namespace {

// No frame has run when a case begins, so handlers and sizes set first are already there for the
// manager's start step.
class ScreenManagerTest : public testing_support::EngineFixture {
 protected:
  ScreenManagerTest() : display(engine().Install(std::make_unique<Display>(Vector2Int{1080, 1920}))) {
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
    manager = GameObject::Create("Screen")->AddComponent<ScreenManager>();
    manager->SetMainCamera(camera);
  }

  // Records every size callback as text, in the order raised.
  void Listen() {
    // Both events go into one list, so their order is checked along with their values: pixels
    // first, then world.
    manager->OnScreenSizeChange +=
        [this](Vector2Int s) { calls.push_back("pixels " + std::to_string(s.x) + "x" + std::to_string(s.y)); };
    manager->OnScreenWorldSizeChange += [this](float w, float h) {
      char text[64];
      std::snprintf(text, sizeof text, "world %.2fx%.2f", w, h);
      calls.push_back(text);
    };
  }

  Display& display;
  Camera* camera = nullptr;
  ScreenManager* manager = nullptr;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(ScreenManagerTest, TheVisibleWorldIsMeasuredFromTheCameraWhereverItStands) {
  for (Vector3 at : {Vector3{0, 0, -10}, Vector3{3, -40, -10}, Vector3{-250, 1e4f, 0}}) {
    camera->transform()->SetPosition(at);
    EXPECT_NEAR(ScreenManager::WorldHeight(), 19.2f, 1e-3f) << at.x << "," << at.y;
    EXPECT_NEAR(ScreenManager::WorldWidth(), 10.8f, 1e-3f) << at.x << "," << at.y;
  }
  // Read through to the camera: a new size shows at once, no frame needed.
  camera->SetOrthographicSize(5.0f);
  EXPECT_NEAR(ScreenManager::WorldHeight(), 10.0f, 1e-3f);
  EXPECT_NEAR(ScreenManager::WorldWidth(), 10.0f * 1080 / 1920, 1e-3f);
  EXPECT_EQ(ScreenManager::Camera(), camera);
}

// The exact comparison with 0 also fails on NaN, which a division by the camera's zero size could
// give.
TEST_F(ScreenManagerTest, ACameraThatShowsNothingMeasuresZeroNotInfinity) {
  camera->SetOrthographicSize(0.0f);
  EXPECT_EQ(ScreenManager::WorldHeight(), 0.0f);
  EXPECT_EQ(ScreenManager::WorldWidth(), 0.0f);
}

TEST_F(ScreenManagerTest, WithoutHandlersTheStartStepOnlyRecordsThePixelSize) {
  // Changed before the first frame, so the value read back must come from the start step and not
  // from the size the display was made with.
  display.SetPixelSize({720, 1280});
  manager->SetMainCamera(nullptr);  // nothing is measured, so no camera is needed
  Frame();
  EXPECT_EQ(ScreenManager::ScreenResolution(), (Vector2Int{720, 1280}));
}

TEST_F(ScreenManagerTest, EachChangeOfThePixelSizeIsAnnouncedOnceInItsFrame) {
  Listen();
  // The start step announces the first size although nothing has changed yet.
  Frame();
  EXPECT_EQ(calls, (Calls{"pixels 1080x1920", "world 10.80x19.20"}));
  calls.clear();

  Frames(3);
  EXPECT_EQ(calls, Calls{});

  display.SetPixelSize({1920, 1080});
  Frame();
  EXPECT_EQ(calls, (Calls{"pixels 1920x1080", "world 34.13x19.20"}));
  EXPECT_EQ(ScreenManager::ScreenResolution(), (Vector2Int{1920, 1080}));
  calls.clear();
  Frames(3);
  EXPECT_EQ(calls, Calls{});

  display.SetPixelSize({1080, 1920});
  Frame();
  EXPECT_EQ(calls, (Calls{"pixels 1080x1920", "world 10.80x19.20"}));
  calls.clear();

  // A minimised window reports no size; the last real one stays and nothing is announced.
  display.SetPixelSize({0, 0});
  Frames(2);
  EXPECT_EQ(calls, Calls{});
  EXPECT_EQ(ScreenManager::ScreenResolution(), (Vector2Int{1080, 1920}));
  // A zero height leaves no ratio to work with, so the world width must still be that of the last
  // real size.
  EXPECT_NEAR(ScreenManager::WorldWidth(), 10.8f, 1e-3f);
}

TEST_F(ScreenManagerTest, AChangeIsAnnouncedInTheLateStepAfterTheFrameHasSeenIt) {
  struct Reader : engine::Behaviour {
    std::vector<Vector2Int>* seen = nullptr;
    void Update() override { seen->push_back(ScreenManager::ScreenResolution()); }
  };
  std::vector<Vector2Int> seen;
  // `seen` must be set before the first frame, as Update writes through it unchecked.
  GameObject::Create("reader")->AddComponent<Reader>()->seen = &seen;
  Frame();
  display.SetPixelSize({1920, 1080});
  Frames(2);
  // The frame of the change still reads the old size in its per-frame steps.
  EXPECT_EQ(seen, (std::vector<Vector2Int>{{1080, 1920}, {1080, 1920}, {1920, 1080}}));
}

// Shares run from 0 to 1 with 0.5 at the origin, so a coordinate is (share - 0.5) * size + offset:
// a share of 0.25 across gives -0.25 * 10.8 = -2.7. Offsets are in world units, and both overloads
// agree: 5.4 + 0.5 = 5.9 and 9.6 - 1 = 8.6.
TEST_F(ScreenManagerTest, ScreenPositionsAreMeasuredFromTheWorldOrigin) {
  camera->transform()->SetPosition({4, -30, -10});
  float w = ScreenManager::WorldWidth(), h = ScreenManager::WorldHeight();
  struct Case {
    const char* name;
    Vector3 got;
    Vector3 want;
  };
  const Case cases[] = {
      {"centre", ScreenManager::GetScreenWorldPosition({0.5f, 0.5f}), {0, 0, 0}},
      {"corner", ScreenManager::GetScreenWorldPosition({0.0f, 0.0f}), {-w / 2, -h / 2, 0}},
      {"corner with a 2D offset",
       ScreenManager::GetScreenWorldPosition({1, 1}, Vector2{0.5f, -1}),
       {w / 2 + 0.5f, h / 2 - 1, 0}},
      {"corner with two offsets",
       ScreenManager::GetScreenWorldPosition({1, 1}, 0.5f, -1),
       {w / 2 + 0.5f, h / 2 - 1, 0}},
      {"quarter", ScreenManager::GetScreenWorldPosition({0.25f, 0.75f}), {-w / 4, h / 4, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.got.x, c.want.x, 1e-4f) << c.name;
    EXPECT_NEAR(c.got.y, c.want.y, 1e-4f) << c.name;
    EXPECT_EQ(c.got.z, 0.0f) << c.name;
  }
}

// The camera gets the reference 9.6 times the argument, whatever its current size: from 3.0, a
// ratio of 1 gives 9.6, and 0.5 then gives 4.8.
TEST_F(ScreenManagerTest, HandleScreenRatioResizesTheCameraWithoutAWorldSizeAnnouncement) {
  EXPECT_FLOAT_EQ(ScreenManager::ReferenceRatio(), 9.6f);
  EXPECT_EQ(ScreenManager::ReferenceResolution(), (Vector2Int{1080, 1920}));
  Listen();
  Frame();
  calls.clear();
  int orthographicChanges = 0;
  // Subscribed before the direct change to 3.0, yet the count ends at 2: setting the camera's size
  // directly does not raise this event.
  manager->OnOrthographicSizeChange += [&] { ++orthographicChanges; };

  camera->SetOrthographicSize(3.0f);
  ScreenManager::HandleScreenRatio(1.0f);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 9.6f);
  ScreenManager::HandleScreenRatio(0.5f);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.8f);
  EXPECT_EQ(orthographicChanges, 2);
  Frames(2);
  // The visible world is now half as high, but world size listeners were not told. Code that must
  // follow this change has to listen for the orthographic size too.
  EXPECT_EQ(calls, Calls{});
}

TEST_F(ScreenManagerTest, TheRecordedPixelSizeOutlivesTheScene) {
  // The next scene is empty, so no new manager can record a size after the load.
  int next = engine::SceneManager::AddScene("empty", [](engine::Scene&) {});
  display.SetPixelSize({800, 1200});
  Frame();
  EXPECT_EQ(ScreenManager::ScreenResolution(), (Vector2Int{800, 1200}));
  engine::SceneManager::LoadScene(next);
  Frame();
  EXPECT_EQ(ScreenManager::Instance(), nullptr);
  EXPECT_EQ(ScreenManager::ScreenResolution(), (Vector2Int{800, 1200}));
}

// The recorded size belongs to the engine: a new one has seen no screen yet.
TEST(ScreenManagerEngineTest, ANewEngineHasRecordedNoPixelSize) {
  {
    // The block destroys `first` before `second` is made, so the engines exist one after the
    // other. The manager needs no camera here, as no handler is attached.
    engine::Engine first;
    first.Install(std::make_unique<engine::Display>(Vector2Int{800, 1200}));
    engine::GameObject::Create("Managers")->AddComponent<ScreenManager>();
    first.Tick(1.0f / 60.0f);
    EXPECT_EQ(ScreenManager::ScreenResolution(), (Vector2Int{800, 1200}));
  }
  engine::Engine second;
  EXPECT_EQ(ScreenManager::ScreenResolution(), (Vector2Int{0, 0}));
}

// World sizes go through the instance, so unlike ScreenResolution they fail without one.
TEST_F(ScreenManagerTest, ReadingSizesWithoutAScreenManagerIsASetUpError) {
  engine::Destroy(manager->gameObject());
  Frame();
  EXPECT_THROW(ScreenManager::WorldHeight(), engine::AssertionFailure);
}

}  // namespace
