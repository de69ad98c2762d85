/*
 * Runs a camera manager inside a small engine scene and checks how its view follows a target and
 * how background tiles are laid and dropped around that view. The fixture builds the rig, the game
 * manager and a tile template; a test then places the view or a colony, runs frames and reads back
 * positions. Whether a tile is laid depends on the view and on the manager's last background y, so
 * tests set that value before the frames that matter, and a hugely negative one keeps the
 * background out of follow tests. A colony's start step also claims the view, so a test's own
 * follow call has to come after the colony is spawned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Managers/CameraManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"
#include "support/HeadlessServices.h"

using engine::GameObject;
using engine::Vector3;
using Quillmere::QMScreenManager::ScreenManager;
using Tunnelwick::ColonySystem::PlayerColony;
using Tunnelwick::Managers::CameraManager;
using Tunnelwick::Managers::GameManager;

namespace {

// How much of the chain from template to sprite exists. The first value gives a tile that can be
// measured; the other three each break the chain at a different link and feed the missing-sprite
// suite at the end.
enum class TileSprite { Sprite, RendererWithoutSprite, NoRenderer, NoTemplate };

// One background tile: a root with its sprite on a child, 10 world units tall.
engine::Prefab TilePrefab(TileSprite kind) {
  if (kind == TileSprite::NoTemplate) return {};
  // The kind is captured by value, so the builder stays valid when it is run after this function
  // has returned.
  return engine::Prefab("Tile", [kind] {
    GameObject* root = GameObject::Create("Tile");
    GameObject* art = GameObject::Create("Art", root->transform());
    if (kind == TileSprite::NoRenderer) return root;
    auto* renderer = art->AddComponent<engine::SpriteRenderer>();
    if (kind == TileSprite::Sprite) {
      auto sprite = std::make_shared<engine::Sprite>();
      // The height comes out as 1000 pixels / 100 pixels per unit = 10 world units, the spacing
      // behind the expected tile positions -10, -20, -30 and so on.
      sprite->rect = {0, 0, 1080, 1000};
      sprite->pixelsPerUnit = 100.0f;
      renderer->SetSprite(sprite);
    }
    return root;
  });
}

// A 1080 x 1920 screen and a camera of half-height 9.6 on the rig: the band is 19.2 units tall.
class CameraManagerTest : public testing_support::EngineFixture {
 protected:
  // The template kind is a constructor argument so that a derived fixture can choose a broken tile
  // before any frame has run.
  explicit CameraManagerTest(TileSprite tile = TileSprite::Sprite) {
    engine().Install(std::make_unique<engine::Display>(engine::Vector2Int{1080, 1920}));
    GameObject* rigObject = GameObject::Create("CameraRig");
    // A non-zero x and z let the follow tests tell a coordinate that was kept from one that was
    // reset to 0. The y of 0 is the starting point for their expected view positions.
    rigObject->transform()->SetPosition({2, 0, -10});
    camera = rigObject->AddComponent<CameraManager>();
    auto* view = rigObject->AddComponent<engine::Camera>();
    view->SetOrthographicSize(9.6f);
    GameObject::Create("Screen")->AddComponent<ScreenManager>()->SetMainCamera(view);
    game = GameObject::Create("Game")->AddComponent<GameManager>();
    background = GameObject::Create("Background")->transform();
    camera->backgroundParent = background;
    camera->backgroundRef = TilePrefab(tile);
  }

  float ViewY() const { return camera->transform()->position().y; }
  void SetViewY(float y) {
    Vector3 p = camera->transform()->position();
    camera->transform()->SetPosition({p.x, y, p.z});
  }
  // The y of each tile the manager laid that still exists, in the order laid.
  std::vector<float> LaidTiles() const {
    std::vector<float> ys;
    for (int i = 0; i < background->childCount(); ++i) {
      engine::Transform* t = background->GetChild(i);
      // The name filter separates tiles built from the template, whose root is called "Tile", from
      // a tile the scene already held under the same parent.
      if (t->gameObject()->name() == "Tile") ys.push_back(t->position().y);
    }
    return ys;
  }
  // Runs two frames as a side effect, and by the end the view follows the new colony. Anything
  // that must hold during those frames, such as a joystick, has to be set up before the call.
  PlayerColony* SpawnColony(Vector3 at) {
    GameObject* go = GameObject::Create("PlayerColony");
    go->transform()->SetPosition(at);
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    // With gravity on, the body would gain a velocity by itself, and a colony meant to be at rest
    // would count as moving.
    body->SetGravityScale(0.0f);
    auto* colony = go->AddComponent<PlayerColony>();
    colony->SetInitialAntCount(0);
    colony->SetPhysicsBody(body);
    game->SetPlayerColony(colony);
    // Its start step makes the view follow it one frame later; the test's own Follow comes after
    // that. The background is held off meanwhile, so that these frames lay no tile.
    float lastBackgroundY = camera->LastBackgroundY();
    camera->SetLastBackgroundY(-1e6f);
    Frames(2);
    // Puts back what the test had chosen, so a test that keeps the background off with -1e6 still
    // has it off afterwards.
    camera->SetLastBackgroundY(lastBackgroundY);
    return colony;
  }
  // A colony moves while its body has a velocity.
  static void SetMoving(PlayerColony* colony, bool moving) {
    // The speed is tiny on purpose: over 60 frames, one second, it shifts the colony by about
    // 0.0001, well inside the 0.001 tolerance, yet the body counts as moving.
    colony->PhysicsBody()->SetVelocity(moving ? engine::Vector2{0.0f, -1e-4f} : engine::Vector2{});
  }

  testing_support::HeadlessServices services;  // the run manager's start step reads the saved keys
  CameraManager* camera = nullptr;
  GameManager* game = nullptr;
  engine::Transform* background = nullptr;
};

void ExpectTiles(const std::vector<float>& got, const std::vector<float>& want, const std::string& where) {
  // A size mismatch leaves this helper at once, which keeps the loop below from indexing past the
  // end of the expected list. The calling test carries on.
  ASSERT_EQ(got.size(), want.size()) << where;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << where << ", tile " << i;
}

TEST_F(CameraManagerTest, TheTileIsMeasuredFromTheSpriteOnItsTemplate) {
  Frame();
  EXPECT_FLOAT_EQ(camera->BackgroundHeight(), 10.0f);
}

// The background, step by step: the view is put at viewY, then `frames` frames run.
struct BackgroundStep {
  float viewY;
  int frames;
  std::vector<float> tiles;  // laid tiles alive afterwards
  // The y laid most recently, even if that tile is already gone: after the first step of the deep
  // drop no tile is alive, yet this is -10.
  float lastBackgroundY;
};
// Steps run in order on one scene, so each starts from the tiles and the last y that the step
// before it left.
struct BackgroundCase {
  const char* name;
  float lastBackgroundY;
  bool sceneTile;  // the scene already holds a tile at lastBackgroundY
  std::vector<BackgroundStep> steps;
};
// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class CameraBackgroundTest : public CameraManagerTest, public testing::WithParamInterface<BackgroundCase> {};

TEST_P(CameraBackgroundTest, LaysAndDropsTiles) {
  const BackgroundCase& c = GetParam();
  camera->SetLastBackgroundY(c.lastBackgroundY);
  GameObject* sceneTile = nullptr;
  if (c.sceneTile) {
    sceneTile = GameObject::Create("SceneTile", background);
    sceneTile->transform()->SetPosition({0, c.lastBackgroundY, 0});
  }
  // The reference tests false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<GameObject> sceneTileRef(sceneTile);
  int n = 0;
  for (const BackgroundStep& step : c.steps) {
    std::string where = "step " + std::to_string(++n);
    SetViewY(step.viewY);
    Frames(step.frames);
    ExpectTiles(LaidTiles(), step.tiles, where);
    EXPECT_NEAR(camera->LastBackgroundY(), step.lastBackgroundY, 1e-3f) << where;
    if (c.sceneTile) {
      EXPECT_TRUE(sceneTileRef) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraBackgroundTest,
    testing::Values(
        // The band's bottom edge at -0.5 reaches the last tile (y 0): one tile below it, no more
        // until the bottom edge reaches that tile's y.
        BackgroundCase{
            "TheBottomEdgeReachingTheLastTileLaysOneBelowIt",
            0,
            false,
            {{9.1f, 1, {-10}, -10}, {9.1f, 5, {-10}, -10}, {-0.3f, 3, {-10}, -10}, {-0.5f, 1, {-10, -20}, -20}}},
        BackgroundCase{"ABandAboveTheLastTileLaysNothing", 0, false, {{10, 5, {}, 0}}},
        // Band -59.6 .. -40.4: each frame lays one; those above the band go in the frame they come.
        BackgroundCase{"ASuddenDeepDropLaysOneTilePerFrameUntilTheTilesCatchUp",
                       0,
                       false,
                       {{-50, 1, {}, -10},
                        {-50, 1, {}, -20},
                        {-50, 1, {}, -30},
                        {-50, 1, {-40}, -40},
                        {-50, 1, {-40, -50}, -50},
                        {-50, 1, {-40, -50, -60}, -60},
                        {-50, 5, {-40, -50, -60}, -60}}},
        // At view -27 the oldest tile (-15 .. -5) lies wholly above the band (top -17.4), but no
        // tile is laid, so none is dropped; the next lay drops it.
        BackgroundCase{"ATileIsDroppedOnlyInAFrameThatLaysOne",
                       0,
                       false,
                       {{-22, 5, {-10, -20, -30, -40}, -40},
                        {-27, 3, {-10, -20, -30, -40}, -40},
                        {-31, 1, {-20, -30, -40, -50}, -50},
                        {-31, 3, {-20, -30, -40, -50}, -50}}},
        BackgroundCase{"TilesTheSceneHeldAreNeverDropped",
                       0,
                       true,
                       {{-100, 12, {-90, -100, -110}, -110}, {-300, 25, {-290, -300, -310}, -310}}}),
    [](const testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.name); });

// The follow rule. The view starts at y 0 and follows a colony at y -3 with offset 3, so the
// colony's follow line is the view's own y; the colony is then put at targetY and moved by
// perFrame before each frame.
struct FollowCase {
  const char* name;
  // Sets the body's velocity only. The shift per frame moves the transform separately, so a case
  // can count as moving while its colony stays in place.
  bool moving;
  float targetY;
  float perFrame;
  int frames;
  float viewY;  // afterwards
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class CameraFollowTest : public CameraManagerTest, public testing::WithParamInterface<FollowCase> {};

TEST_P(CameraFollowTest, FollowsDownwardOnly) {
  const FollowCase& c = GetParam();
  camera->SetLastBackgroundY(-1e6f);  // no background in the way
  PlayerColony* colony = SpawnColony({1, -3, 0});
  camera->Follow(colony->transform(), 3.0f);
  SetMoving(colony, c.moving);
  // The follow line is the colony's y plus the offset 3: a colony at -5 puts it at -2, below the
  // view, and one at -1 puts it at 2, above the view.
  colony->transform()->SetPosition({1, c.targetY, 0});
  float last = ViewY();
  for (int i = 0; i < c.frames; ++i) {
    colony->transform()->Translate({0.37f, c.perFrame, 0});  // sideways as well: only y counts
    Frame();
    // Checked after every frame, because a rise that is undone later would not show in the final
    // position.
    EXPECT_LE(ViewY(), last) << "frame " << i + 1 << ": the view moved up";
    last = ViewY();
  }
  EXPECT_NEAR(ViewY(), c.viewY, 1e-3f);
  // The colony drifts 0.37 sideways per frame, 22.2 over 60 frames, so an exact match proves that
  // x is not followed.
  EXPECT_EQ(camera->transform()->position().x, 2.0f);
  EXPECT_EQ(camera->transform()->position().z, -10.0f);
}

// Moving down, the colony goes from -3 to -9 in 60 steps of -0.1, so its line and the view end at
// -6. Moving up, the line climbs away from the view, which still creeps 0.3 down in that second.
INSTANTIATE_TEST_SUITE_P(Cases, CameraFollowTest,
                         testing::Values(FollowCase{"BelowItsLineTheViewSnapsDown", false, -5, 0, 1, -2},
                                         FollowCase{"BelowItsLineWhileMovingTheViewSnapsDownToo", true, -5, 0, 1, -2},
                                         FollowCase{"MovingDownTheViewKeepsItsDistance", true, -3, -0.1f, 60, -6},
                                         FollowCase{"AboveItsLineWhileMovingTheViewCreepsAt0_3PerSecond", true, -1, 0,
                                                    60, -0.3f},
                                         FollowCase{"AboveItsLineAtRestTheViewWaits", false, -1, 0, 60, 0},
                                         FollowCase{"OnItsLineTheViewStays", true, -3, 0, 60, 0},
                                         FollowCase{"MovingUpTheViewNeverMovesUp", true, -3, 0.1f, 60, -0.3f}),
                         [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

// The edges are taken before the view moves, so they trail it by one frame: the first frame moves
// the view to -2 but reports edges around 0, and the second reports -2 + 9.6 = 7.6 and -2 - 9.6 =
// -11.6.
TEST_F(CameraManagerTest, TheBandsEdgesComeFromTheViewBeforeItsMove) {
  camera->SetLastBackgroundY(-1e6f);
  PlayerColony* colony = SpawnColony({0, -5, 0});
  camera->Follow(colony->transform(), 3.0f);
  Frame();
  EXPECT_NEAR(ViewY(), -2.0f, 1e-4f);
  EXPECT_NEAR(camera->TopY(), 9.6f, 1e-3f);
  EXPECT_NEAR(camera->BottomY(), -9.6f, 1e-3f);
  Frame();
  EXPECT_NEAR(camera->TopY(), 7.6f, 1e-3f);
  EXPECT_NEAR(camera->BottomY(), -11.6f, 1e-3f);
}

TEST_F(CameraManagerTest, WithoutAMovingPlayerColonyTheViewDoesNotCreep) {
  camera->SetLastBackgroundY(-1e6f);
  // The target is a plain object, not a colony. The creep depends on the game's player colony
  // existing and moving, whatever the view follows.
  GameObject* target = GameObject::Create("target");
  target->transform()->SetPosition({0, -1, 0});
  camera->Follow(target->transform(), 3.0f);  // its line is 2 above the view
  Frames(30);
  EXPECT_EQ(ViewY(), 0.0f);
  PlayerColony* colony = SpawnColony({0, 0, 0});
  // Needed again because the colony's start step made the view follow the colony instead.
  camera->Follow(target->transform(), 3.0f);
  SetMoving(colony, true);
  Frame();
  EXPECT_LT(ViewY(), 0.0f);
  engine::Destroy(colony->gameObject());
  Frame();  // gone in this frame's sweep
  // Read after the frame in which the colony is removed, since the view may still creep during
  // that frame.
  float y = ViewY();
  Frames(30);
  EXPECT_EQ(ViewY(), y);
}

TEST_F(CameraManagerTest, ADestroyedTargetStopsTheViewAndTheBackgroundGoesOn) {
  PlayerColony* colony = SpawnColony({0, -3, 0});
  SetMoving(colony, true);
  // With the view at 0 the bottom edge is -9.6, just short of -10, so the first frame lays
  // nothing. Once the view is at -2 the edge is -11.6 and the tile at -20 is laid, by which time
  // the colony has been destroyed.
  camera->SetLastBackgroundY(-10);
  camera->Follow(colony->transform(), 3.0f);
  colony->transform()->SetPosition({0, -5, 0});
  Frame();
  EXPECT_NEAR(ViewY(), -2.0f, 1e-4f);
  engine::Destroy(colony->gameObject());
  Frames(10);
  EXPECT_NEAR(ViewY(), -2.0f, 1e-4f);
  ExpectTiles(LaidTiles(), {-20}, "after the colony");
  // The bottom edge becomes -20.6, past the last tile at -20, so one more tile is due at -30.
  SetViewY(-11);
  Frame();
  ExpectTiles(LaidTiles(), {-20, -30}, "after the colony, the view moved by hand");
}

TEST_F(CameraManagerTest, TheJoystickTravelsWithTheView) {
  engine().Install(std::make_unique<engine::InputSystem>());
  GameObject* stickObject = GameObject::Create("Joystick");
  auto* stick = stickObject->AddComponent<Quillmere::QMJoystick::Joystick>();
  stick->head = GameObject::Create("head", stickObject->transform())->transform();
  stick->center = GameObject::Create("center", stickObject->transform())->transform();
  GameObject::Create("JoystickManager")->AddComponent<Quillmere::QMJoystick::JoystickManager>()->SetJoystick(stick);
  camera->SetLastBackgroundY(-1e6f);
  PlayerColony* colony = SpawnColony({0, -3, 0});
  camera->Follow(colony->transform(), 3.0f);
  Frame();
  EXPECT_EQ(stickObject->transform()->parent(), camera->transform());
  colony->transform()->SetPosition({0, -8, 0});
  Frame();
  // The colony's line drops to -8 + 3 = -5 and the view snaps to it; the stick gets there as a
  // child of the camera.
  EXPECT_NEAR(stickObject->transform()->position().y, -5.0f, 1e-4f);
}

class CameraMissingSpriteTest : public CameraManagerTest, public testing::WithParamInterface<TileSprite> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, and GetParam is static, so it
  // can be used here while the bases are still being built.
  CameraMissingSpriteTest() : CameraManagerTest(GetParam()) {}
};

TEST_P(CameraMissingSpriteTest, ATileWithNoSpriteIsALoadErrorAndNoTileIsLaid) {
  {
    // The scope covers the first frame alone, so the error is expected there and not in the ten
    // frames that follow.
    testing_support::ExpectErrors expected("no sprite to measure");
    Frame();
  }
  Frames(10);
  EXPECT_EQ(camera->BackgroundHeight(), 0.0f);
  // The bottom edge, -9.6, is already past 0, so a measurable tile would have moved this to -10 in
  // the first frame. Staying at 0 shows that laying stops when there is no height.
  EXPECT_EQ(camera->LastBackgroundY(), 0.0f);
  EXPECT_EQ(background->childCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraMissingSpriteTest,
                         testing::Values(TileSprite::RendererWithoutSprite, TileSprite::NoRenderer,
                                         TileSprite::NoTemplate),
                         [](const testing::TestParamInfo<TileSprite>& info) {
                           switch (info.param) {
                             case TileSprite::RendererWithoutSprite: return std::string("ARendererWithoutASprite");
                             case TileSprite::NoRenderer: return std::string("NoSpriteRenderer");
                             // Stands for the missing template, the one listed value without a
                             // label of its own. Test names have to be unique within the suite.
                             default: return std::string("NoTemplate");
                           }
                         });

}  // namespace
