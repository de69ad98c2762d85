// Drags of world objects through the event system: a finger that goes down on no UI element hands
// its drags to the world object under it, hit on its collider or its sprite; the pointer's
// position and the camera's conversion at a depth; canvases laid out before creation steps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/EventHandlers.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes each drag callback it receives into a shared journal as its object's name, a space and
// the step, for example "box begin". The tests read that order of entries to learn which object
// was given the drag and how the drag ran. The handlers ignore the event data, so positions are
// not checked through it.
class Drags : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  explicit Drags(Journal& j) : journal(&j) {}
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  // Not owned: it points at the test's own journal, so several bodies in one test write to a
  // single list in the order they are called.
  Journal* journal;

 private:
  void Note(const std::string& what) { journal->push_back(gameObject()->name() + " " + what); }
};

// Only the rect is filled in; no texture is named, so the sprite gives the hit test a size without
// needing an image file.
std::shared_ptr<Sprite> Square(float pixels) {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, pixels, pixels};
  return s;
}

// The members are public, and AddImage and camera are re-exported from the protected part of the
// fixture, because the lambdas in the case table are not members and reach them through a
// WorldDragTest reference.
class WorldDragTest : public testing_support::UIFixture {
 public:
  using UIFixture::AddImage;
  using UIFixture::camera;

  // A world object at `at` (world units) that hears its drags.
  GameObject* Body(const std::string& name, Vector3 at, bool listens = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    // With listens false the object gets no drag handler and can never write to the journal,
    // though it may still carry a collider.
    if (listens) go->AddComponent<Drags>(journal);
    return go;
  }
  static BoxCollider2D* Box(GameObject* go, Vector2 size) {
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
  }
  static SpriteRenderer* Picture(GameObject* go, float pixels) {
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(Square(pixels));
    return r;
  }

  // A short drag from the centre of the screen, 40 px up and back.
  void DragAtCentre() {
    // The press maps to pixel (540, 960), which is the world origin under the fixture's camera.
    // Each event gets a frame of its own, so the press, the moves and the release are processed
    // one after another. The 40 px move has to exceed the drag threshold, or nothing would be
    // written to the journal.
    Down(0, {0, 0});
    Frame();
    MoveTo(0, {0, 40});
    Frame();
    MoveTo(0, {0, 0});
    Frame();
    Up(0, {0, 0});
    Frame();
  }
  // Who took the drag: the first name in the journal, or "none".
  std::string Taker() {
    DragAtCentre();
    // An entry is cut at its first space, so "parent begin" gives "parent". Body names used with
    // this must therefore contain no space, and none may be called "none".
    return journal.empty() ? "none" : journal.front().substr(0, journal.front().find(' '));
  }

  Journal journal;
};

// One row of the table below: the scene to build and the name expected from Taker. The row's name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct TargetCase {
  const char* name;
  std::function<void(WorldDragTest&)> arrange;
  std::string expected;  // who takes a drag at the screen's centre, the world origin
};

class WorldDragTargets : public WorldDragTest, public testing::WithParamInterface<TargetCase> {};

// The scene is arranged on top of the fixture's camera and empty canvas, before any input is
// queued.
TEST_P(WorldDragTargets, TheObjectUnderTheFingerTakesTheDrag) {
  GetParam().arrange(*this);
  EXPECT_EQ(Taker(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldDragTargets,
    testing::Values(TargetCase{"OnItsCollider",
                               [](WorldDragTest& t) {
                                 // The box spans x -0.1 to 0.9, so the origin is just inside it.
                                 WorldDragTest::Box(t.Body("box", {0.4f, 0, 0}), {1, 1});
                               },
                               "box"},
                    TargetCase{"BesideItsCollider",
                               [](WorldDragTest& t) {
                                 // The box spans x 0.1 to 1.1, so the origin is just outside it.
                                 WorldDragTest::Box(t.Body("box", {0.6f, 0, 0}), {1, 1});
                               },
                               "none"},
                    TargetCase{"OnAScaledAndTurnedCollider",
                               [](WorldDragTest& t) {
                                 // 0.2 x 1 lying across, stretched three times: it reaches the origin from x 1.4.
                                 GameObject* go = t.Body("bar", {1.4f, 0, 0});
                                 // Both steps are needed to reach the origin: scaled and turned,
                                 // the bar spans x -0.1 to 2.9. With the turn alone it would start
                                 // at 0.9, with the scale alone at 1.3.
                                 go->transform()->SetRotation(90);
                                 go->transform()->SetLocalScale({1, 3, 1});
                                 WorldDragTest::Box(go, {0.2f, 1});
                               },
                               "bar"},
                    TargetCase{"OnItsSprite",
                               [](WorldDragTest& t) {
                                 WorldDragTest::Picture(t.Body("picture", {0.4f, 0, 0}), 100);
                               },
                               "picture"},
                    TargetCase{"TheColliderRulesOverTheSprite",
                               [](WorldDragTest& t) {
                                 GameObject* go = t.Body("boxed", {0.4f, 0, 0});
                                 // The large sprite covers the origin, but the collider spans only
                                 // x 0.3 to 0.5 and misses it. The expected "none" shows that the
                                 // sprite is not tried once an enabled collider is there.
                                 WorldDragTest::Picture(go, 200);
                                 WorldDragTest::Box(go, {0.2f, 0.2f});
                               },
                               "none"},
                    TargetCase{"ADisabledColliderLeavesTheSprite",
                               [](WorldDragTest& t) {
                                 GameObject* go = t.Body("boxed", {0.4f, 0, 0});
                                 WorldDragTest::Picture(go, 200);
                                 WorldDragTest::Box(go, {0.2f, 0.2f})->SetEnabled(false);
                               },
                               "boxed"},
                    TargetCase{"AChildHandsItToItsParent",
                               [](WorldDragTest& t) {
                                 GameObject* parent = t.Body("parent", {3, 0, 0});
                                 GameObject* child = GameObject::Create("child", parent->transform());
                                 // Set after parenting, and in world space: the parent stands at x
                                 // 3, so the child ends up 3 units to its left, at the origin. The
                                 // child has the collider but no handler, the parent the handler
                                 // but no collider.
                                 child->transform()->SetPosition(Vector3{0, 0, 0});
                                 WorldDragTest::Box(child, {1, 1});
                               },
                               "parent"},
                    TargetCase{"TheNearerToTheCameraWins",
                               [](WorldDragTest& t) {
                                 // With the camera at z -10 this one is 8 units away and the other
                                 // 13. It is created first, so the rule that the later one wins at
                                 // equal depth cannot be what picks it.
                                 WorldDragTest::Box(t.Body("near", {0, 0, -2}), {1, 1});
                                 WorldDragTest::Box(t.Body("far", {0, 0, 3}), {1, 1});
                               },
                               "near"},
                    TargetCase{"AtOneDepthTheLaterWins",
                               [](WorldDragTest& t) {
                                 WorldDragTest::Box(t.Body("first", {0, 0, 0}), {1, 1});
                                 WorldDragTest::Box(t.Body("second", {0, 0, 0}), {1, 1});
                               },
                               "second"},
                    TargetCase{"AnObjectWithoutHandlerIsPassedOver",
                               [](WorldDragTest& t) {
                                 WorldDragTest::Box(t.Body("listener", {0, 0, 5}), {1, 1});
                                 // This one is nearer to the camera and created later, so it would
                                 // win on both counts if it had a handler.
                                 WorldDragTest::Box(t.Body("deaf", {0, 0, 0}, false), {1, 1});
                               },
                               "listener"},
                    TargetCase{
                        "InactiveAndDestroyedArePassedOver",
                        [](WorldDragTest& t) {
                          WorldDragTest::Box(t.Body("hidden", {0, 0, 0}), {1, 1})->gameObject()->SetActive(false);
                          Destroy(WorldDragTest::Box(t.Body("gone", {0, 0, 0}), {1, 1})->gameObject());
                        },
                        "none"},
                    TargetCase{"AUIElementAboveSwallowsIt",
                               [](WorldDragTest& t) {
                                 WorldDragTest::Box(t.Body("box", {0, 0, 0}), {1, 1});
                                 // The panel covers 150 px each way from the centre, so the whole
                                 // 40 px drag stays over it. It has no drag handler either, hence
                                 // "none" rather than its name.
                                 t.AddImage("panel", {0, 0}, {300, 300});
                               },
                               "none"},
                    TargetCase{"KeptAcrossLoads",
                               [](WorldDragTest& t) {
                                 GameObject* go = t.Body("kept", {0, 0, 0});
                                 WorldDragTest::Box(go, {1, 1});
                                 // No scene is loaded here; the case checks that an object marked
                                 // this way is still found by the hit test.
                                 DontDestroyOnLoad(go);
                               },
                               "kept"},
                    TargetCase{"NoCameraNoTarget",
                               [](WorldDragTest& t) {
                                 WorldDragTest::Box(t.Body("box", {0, 0, 0}), {1, 1});
                                 t.camera->SetEnabled(false);
                               },
                               "none"}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_F(WorldDragTest, AWorldDragBeginsPastTheThresholdAlsoWhilePaused) {
  Box(Body("box", {0, 0, 0}), {1, 1});
  // The time scale is global state, so it is put back to 1 before the checks at the end, which
  // keeps later tests from running paused.
  Time::SetTimeScale(0.0f);
  Down(0, {0, 0});
  Frame();
  MoveTo(0, {5, 0});  // within the threshold
  Frame();
  EXPECT_TRUE(journal.empty());
  // The box reaches only 50 px from the centre, so every later position is outside it.
  MoveTo(0, {300, 0});  // far off the box: the drag stays with it
  Frame();
  MoveTo(0, {300, 50});
  Frame();
  Up(0, {300, 50});
  Frame();
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(journal, (Journal{"box begin", "box drag", "box drag", "box end"}));
  // A world object hears drags only: it is not "UI" for the joystick.
  EXPECT_FALSE(events->IsPointerOverUI(0));
}

TEST_F(WorldDragTest, ThePointerIsTheFirstFingerElseTheMouse) {
  input->QueueMouseMove({10, 20});
  Frame();
  EXPECT_EQ(Input::pointerPosition(), (Vector2{10, 20}));
  // Neither finger has id 0, so being first depends on the order of the presses. The mouse is not
  // moved again, and its old position must come back once both fingers are gone.
  input->QueueFingerDown(3, {300, 400});
  input->QueueFingerDown(4, {500, 600});
  Frame();
  EXPECT_EQ(Input::pointerPosition(), (Vector2{300, 400}));
  input->QueueFingerUp(3, {300, 400});
  input->QueueFingerUp(4, {500, 600});
  Frame();
  Frame();
  EXPECT_EQ(Input::pointerPosition(), (Vector2{10, 20}));
}

TEST_F(WorldDragTest, TheCameraConvertsAScreenPointAtADepthInFrontOfIt) {
  camera->transform()->SetPosition(Vector3{1, 2, -10});
  // Pixel 640 is 100 px right of the centre, which is 1 unit, so x is 1 + 1 = 2. The row 960 is
  // the centre, so y stays the camera's 2, and z is -10 + 10 = 0.
  Vector3 p = camera->ScreenToWorldPointAtDepth({640, 960}, 10);
  EXPECT_NEAR(p.x, 2, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
  EXPECT_NEAR(camera->ScreenToWorldPointAtDepth({0, 0}, 4).z, -6, 1e-4f);
}

// Reads its UI element's width in its creation step.
class WidthAtCreation : public Behaviour {
 public:
  // Must be set before Awake runs, since Awake writes through it without a check.
  float* seen = nullptr;

 protected:
  void Awake() override { *seen = dynamic_cast<RectTransform*>(transform())->rect().width; }
};

TEST_F(WorldDragTest, ACanvasBuiltWithItsElementsIsLaidOutBeforeTheirCreationSteps) {
  float seen = -1;
  // A screen of its own: a canvas with a bar stretched across it, 40 px in from each side.
  Prefab screen("Screen", [&seen] {
    auto* root = GameObject::CreateUI("Screen");
    root->AddComponent<Canvas>();
    auto* bar = GameObject::CreateUI("Bar", root->transform());
    auto* rt = dynamic_cast<RectTransform*>(bar->transform());
    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({1, 0.5f});
    rt->SetSizeDelta({-80, 50});
    // The pointer is assigned only after AddComponent returns, so this relies on Awake being held
    // back while the prefab is being built.
    bar->AddComponent<WidthAtCreation>()->seen = &seen;
    return root;
  });
  Instantiate(screen);
  // The anchors span the full 1080 px width and the size delta takes off 80, leaving 1000. A value
  // still at -1 would mean that Awake never ran.
  EXPECT_FLOAT_EQ(seen, 1000);
}

}  // namespace
