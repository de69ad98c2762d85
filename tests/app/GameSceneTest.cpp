/*
 * Builds the game's scene from the shipped assets on a headless engine and checks what a player
 * would meet: the view, the panels, the sprites, the stick, the soil and the touches between ants
 * and level elements. Each fixture decides what must be in place before the scene loads, such as
 * saved tutorial flags or the display's size. After that, tests queue touches or move objects and
 * run frames, since changes show only once a frame has passed. The broken-file tests need no
 * running scene: they edit the scene file's text and expect the loader to name the bad field.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "BrokenSceneFile.h"
#include "GameSceneFixture.h"
#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Elements/Food.h"
#include "Tunnelwick/Scripts/Elements/Multiply.h"
#include "Tunnelwick/Scripts/Elements/Rock.h"
#include "Tunnelwick/Scripts/Managers/CameraManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "app/GameScene.h"
#include "engine/assets/DataError.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TempDir.h"

using Tunnelwick::App::GameScene;
using namespace engine;
namespace fs = std::filesystem;

namespace {

class GameSceneTest : public testing_support::GameSceneFixture {
 protected:
  // Loads with the publisher reported ready, so the waiting screen is gone before a test body
  // starts.
  GameSceneTest() { LoadGame(); }
  std::vector<SpriteRenderer*> Sprites() {
    std::vector<SpriteRenderer*> out;
    // Inactive objects are included, because the stick is hidden until a finger shows it and its
    // ring and knob must count too.
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      for (auto* r : root->GetComponentsInChildren<SpriteRenderer>(true)) out.push_back(r);
    return out;
  }
};

TEST_F(GameSceneTest, TheMainCameraShowsTheReferenceScreenOfWorldUnits) {
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // The orthographic size is half the view's height: 9.6 gives 19.2 units, and 19.2 * 1080 / 1920
  // gives 10.8 units of width.
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 9.6f);
  using Quillmere::QMScreenManager::ScreenManager;
  EXPECT_NEAR(ScreenManager::WorldWidth(), 10.8f, 1e-4f);
  EXPECT_NEAR(ScreenManager::WorldHeight(), 19.2f, 1e-4f);
}

TEST_F(GameSceneTest, ANotchThatAppearsWhileTheShopIsOpenMovesThePanelsOutOfIt) {
  using Tunnelwick::Managers::UIManager;
  UIManager* ui = UIManager::Instance();
  ui->ShowGameScreen(false);
  Frame();
  // Both places are measured after a frame on the full screen, so that the differences below come
  // from the new safe area alone.
  float settingsAt = ScreenOf(ui->settingsButton->transform()).y;
  float backAt = ScreenOf(ui->upgradeScreen->transform()->Find("Safe Area")->Find("Panel")).y;
  // Screen y points up, so a height of 1800 takes 120 of the 1920 pixels off the top. What hangs
  // from the top moves down by all 120; the centre of the free part goes from 960 to 900, which is
  // 60.
  engine().Get<Display>().OverrideSafeArea(engine::Rect{0, 0, 1080, 1800});
  Frame();
  EXPECT_NEAR(ScreenOf(ui->settingsButton->transform()).y, settingsAt - 120, 1e-2f);
  EXPECT_NEAR(ScreenOf(ui->upgradeScreen->transform()->Find("Safe Area")->Find("Panel")).y, backAt - 60, 1e-2f)
      << "the shop's panel stays centred in the free part";
}

TEST_F(GameSceneTest, EverySpriteTextureIsThereAndTheSizeItsSpriteSays) {
  auto sprites = Sprites();
  // Without a minimum, an empty list would pass the loop below unnoticed.
  ASSERT_GE(sprites.size(), 4u);  // surface, soil, ring, knob
  for (SpriteRenderer* r : sprites) {
    const Sprite& sprite = *r->sprite();
    SDL_Surface* image = IMG_Load((Tunnelwick::Data::GamePaths::AssetRoot() / sprite.texture).c_str());
    ASSERT_NE(image, nullptr) << sprite.texture << ": " << IMG_GetError();
    // The sprite's rect comes from the scene data and the size from the decoded image, so a
    // texture replaced by one of another size needs its entry changed as well.
    EXPECT_EQ(static_cast<float>(image->w), sprite.rect.width) << sprite.texture;
    EXPECT_EQ(static_cast<float>(image->h), sprite.rect.height) << sprite.texture;
    SDL_FreeSurface(image);
  }
}

TEST_F(GameSceneTest, TheStickTravelsWithTheRigAndShowsUnderAFingerOnceARunStarts) {
  auto* joystick = Quillmere::QMJoystick::JoystickManager::Instance()->Joystick();
  ASSERT_NE(joystick, nullptr);
  auto* rig = engine::FindObjectOfType<Tunnelwick::Managers::CameraManager>();
  EXPECT_EQ(joystick->transform()->parent(), rig->transform());
  EXPECT_FALSE(joystick->gameObject()->activeSelf());
  int shows = 0;
  joystick->OnJoystickShow += [&] { ++shows; };
  // Locked on the main screen.
  input->QueueFingerDown(1, {540, 900});
  Frame();
  input->QueueFingerUp(1, {540, 900});
  Frame();
  // A finger put down before the run starts must not bring up the stick.
  EXPECT_EQ(shows, 0);
  Tap(Tunnelwick::Managers::UIManager::Instance()->startButton->transform());
  Frame();  // a frame without a finger
  input->QueueFingerDown(1, {540, 900});
  Frame();
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(joystick->gameObject()->activeSelf());
}

TEST_F(GameSceneTest, SoilIsLaidBelowAsTheViewGoesDown) {
  auto* rig = engine::FindObjectOfType<Tunnelwick::Managers::CameraManager>();
  std::size_t before = Sprites().size();
  float last = rig->LastBackgroundY();
  // Puts the rig level with the lowest soil laid so far, which is enough to call for exactly one
  // more piece; the recorded y then drops by one piece's height.
  rig->transform()->SetPosition({0.0f, last, 0.0f});
  Frame();
  EXPECT_EQ(Sprites().size(), before + 1);
  EXPECT_FLOAT_EQ(rig->LastBackgroundY(), last - rig->BackgroundHeight());
}

// Ants keep apart in the swarm step; physics never pairs two of them, and still pairs an ant with
// every level element it can touch.
class GameSceneRunTest : public testing_support::GameSceneFixture {
 protected:
  // Past both tutorials (the shop's would lock the start button): stage 1's first wave has every
  // kind of element.
  GameSceneRunTest() {
    // The flags are saved before the scene loads, so that the run starts from them.
    Tunnelwick::Data::PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
    Tunnelwick::Data::PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
    LoadGame();
  }
};

TEST_F(GameSceneRunTest, AntsHaveALayerThatIgnoresItselfAndStillTouchFoodGatesAndRocks) {
  using namespace Tunnelwick;
  Tap(Managers::UIManager::Instance()->startButton->transform());
  for (int i = 0; i < 30; ++i) Frame();
  ColonySystem::PlayerColony* colony = Managers::GameManager::Instance()->PlayerColony();
  ASSERT_NE(colony, nullptr);
  ASSERT_GE(colony->Ants().Count(), 1u);
  const int antLayer = Physics2D::NameToLayer("Ant");
  // An unknown layer name would give a negative number, which must not reach the collision queries
  // below.
  ASSERT_GE(antLayer, 0);
  for (std::size_t i = 0; i < colony->Ants().Count(); ++i)
    EXPECT_EQ(colony->Ants()[i]->gameObject()->layer(), antLayer);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(antLayer, antLayer));

  auto* food = engine::FindObjectOfType<Elements::Food>();
  auto* gate = engine::FindObjectOfType<Elements::Multiply>();
  auto* rock = engine::FindObjectOfType<Elements::Rock>();
  ASSERT_TRUE(food && gate && rock) << "the first wave has food, a gate and a rock";
  // Kept from before any touch: a rock that survives shows the hit only by having less power than
  // this.
  const int rockPower = rock->power;
  // Each may go once touched (eaten food, a mined rock): seen through references.
  engine::Ref<Elements::Food> foodLeft(food);
  engine::Ref<Elements::Multiply> gateLeft(gate);
  engine::Ref<Elements::Rock> rockLeft(rock);
  // The raw pointer serves to find and place the element; whether it was touched is asked through
  // the references, which stay valid to ask after it is gone.
  struct Touch {
    const char* what;
    engine::Behaviour* element;
    std::function<bool()> touched;
  };
  const Touch touches[] = {
      {"food", food, [&] { return !foodLeft || foodLeft->IsEaten(); }},
      {"gate", gate, [&] { return !gateLeft || gateLeft->isUsed; }},
      {"rock", rock, [&] { return !rockLeft || rockLeft->power < rockPower; }},
  };
  for (const Touch& t : touches) {
    // Also guards the raw pointer: an element that went during an earlier turn counts as touched,
    // so the test stops here before using it.
    ASSERT_FALSE(t.touched()) << t.what;
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(antLayer, t.element->gameObject()->layer())) << t.what;
    // Counted again on each turn, since a touch may cost the colony ants.
    ASSERT_GE(colony->Ants().Count(), 1u);
    // The ant is set right on the element, so a single frame has to be enough for the contact to
    // be found and handled.
    colony->Ants()[0]->transform()->SetPosition(t.element->transform()->position());
    Frame();
    EXPECT_TRUE(t.touched()) << t.what;
  }
}

TEST(GameSceneFileTest, ABrokenSceneFileNamesTheFieldAndStopsStartUp) {
  testing_support::TempDir dir;
  // The directory gets the scene file and no other asset, so the bad field has to be refused
  // before anything else is looked for.
  fs::create_directories(dir.path() / "Scenes");
  std::ifstream in(Tunnelwick::Data::GamePaths::AssetRoot() / GameScene::kFile);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto at = text.find("\"referenceRadius\": 150");
  // If the shipped radius changes, the test stops here instead of loading an unbroken file.
  ASSERT_NE(at, std::string::npos);
  // 22 is the length of the text searched for above; the two must change together, or part of the
  // old number stays behind.
  text.replace(at, 22, "\"referenceRadius\": -1");
  std::ofstream(dir.path() / GameScene::kFile) << text;
  try {
    // The constructor alone must throw; the scene is never built.
    GameScene scene(dir.path());
    FAIL() << "a negative radius loaded";
  } catch (const DataError& e) {
    EXPECT_EQ(e.field(), "joystick.referenceRadius");
  }
}

using testing_support::BrokenCase;

class GameSceneBrokenFileTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(GameSceneBrokenFileTest, NamesTheField) {
  testing_support::TempDir dir;
  bool found = false;
  std::optional<DataError> e = testing_support::LoadBrokenSceneFile(dir, GetParam(), found);
  // Checked first, so that a case whose text no longer occurs in the scene file is not mistaken
  // for a broken file that loads.
  ASSERT_TRUE(found);
  ASSERT_TRUE(e) << "the broken file loaded";
  EXPECT_EQ(e->field(), GetParam().field);
}

// Each case gives a name, the text to find, its replacement and the field to be named. In the tap
// curve the third key's time goes from 1 to 0.4, behind the second key's 0.5, so the error points
// at that key's first number, [2][0].
INSTANTIATE_TEST_SUITE_P(
    Fields, GameSceneBrokenFileTest,
    testing::Values(BrokenCase{"UnknownRatioListener", "\"listener\": \"ScreenManager.HandleScreenRatio\"",
                               "\"listener\": \"Nobody\"", "screenRatio.listener"},
                    BrokenCase{"TapCurveBackInTime", "[[0, 0], [0.5, 1], [1, 0]]", "[[0, 0], [0.5, 1], [0.4, 0]]",
                               "tutorialHand.tapCurve[2][0]"},
                    BrokenCase{"TipOutsideTheHand", "\"tip\": [80, 8]", "\"tip\": [80, 300]", "tutorialHand.tip"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The view's height follows the screen's shape, so the level's 10.8 units of width stay in view
// on a long screen; the announcement of the world's size carries the new view.
struct ShapeCase {
  const char* name;
  engine::Vector2Int pixels;
  // The expected size is half of 10.8 times height over width: 5.4 * 2400 / 1080 = 12 for the long
  // screen, 5.4 * 2048 / 1536 = 7.2 for the tablet.
  float orthographicSize, worldWidth;
};

class GameSceneShapeTest : public testing_support::GameSceneFixture, public testing::WithParamInterface<ShapeCase> {};

TEST_P(GameSceneShapeTest, TheCameraTakesTheHeightOfTheScreensShape) {
  using Quillmere::QMScreenManager::ScreenManager;
  const ShapeCase& c = GetParam();
  // Set before the scene loads, so that the first view is already made for this shape.
  engine().Get<engine::Display>().SetPixelSize(c.pixels);
  std::vector<float> announced;
  LoadGame();
  EXPECT_NEAR(engine::Camera::main()->orthographicSize(), c.orthographicSize, 1e-4f);
  EXPECT_NEAR(ScreenManager::WorldWidth(), c.worldWidth, 1e-3f);

  // Turned back to the reference screen while playing: the camera follows, and the world size
  // announced in that frame is the new view's.
  ScreenManager::Instance()->OnScreenWorldSizeChange += [&](float width, float) { announced.push_back(width); };
  engine().Get<engine::Display>().SetPixelSize({1080, 1920});
  Frame();
  EXPECT_NEAR(engine::Camera::main()->orthographicSize(), 9.6f, 1e-4f);
  // The reference case sets the size it already has, so no announcement is asked of it. The others
  // must announce once, with the new view: coming from the long screen, the old height of 24 units
  // on the new shape would give 13.5 instead of 10.8.
  if (c.pixels != engine::Vector2Int{1080, 1920}) {
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_NEAR(announced[0], 10.8f, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneShapeTest,
                         testing::Values(ShapeCase{"Reference", {1080, 1920}, 9.6f, 10.8f},
                                         ShapeCase{"Long", {1080, 2400}, 12.0f, 10.8f},
                                         ShapeCase{"Longest", {1080, 2880}, 14.4f, 10.8f},
                                         ShapeCase{"Tablet", {1536, 2048}, 7.2f, 10.8f}),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
