/*
 * Drives a touch joystick through simulated fingers and compares the callbacks it raises, as lines
 * of text, with what a script expects. Touches are queued in pixels, a frame runs, the manager
 * passes them on to the stick, and the stick's show, move and hide handlers append to one shared
 * list. A frame must have run before the stick can be driven, because its start step works out the
 * radius, attaches the stick under the rig and hides it. The scripted tests check the list, the
 * visibility and the positions after each frame; the others call the stick's own methods directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Quillmere/QMJoystick/Scripts/Controllers/CameraRig.h"
#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/display/Display.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using Quillmere::QMJoystick::CameraRig;
using Quillmere::QMJoystick::Joystick;
using Quillmere::QMJoystick::JoystickManager;
using Quillmere::QMScreenManager::ScreenManager;

namespace {

// The game's camera manager stands in the scene as this: the object the stick travels with.
class TestRig : public engine::Behaviour, public CameraRig {
 public:
  engine::Transform* RigTransform() const override { return transform(); }
};

// Turns one callback into a comparable line, such as "move idle (0.00, -0.13)". The lambda scales
// by 100, rounds and scales back, and adding 0.0f then turns a negative zero into a positive one:
// -0.001 becomes -0.1, rounds to -0, and ends as 0. The expected strings in the tests depend on
// this exact layout.
std::string Format(const char* what, bool deadZone, Vector2 v) {
  char text[64];
  // Rounded first, so that a value a hair below zero prints as 0.00, not -0.00.
  auto r = [](float f) { return std::round(f * 100.0f) / 100.0f + 0.0f; };
  std::snprintf(text, sizeof text, "%s%s (%.2f, %.2f)", what, deadZone ? " idle" : "", r(v.x), r(v.y));
  return text;
}

// A 1080 x 1920 screen showing 10.8 x 19.2 world units around the origin: one world unit is 100
// pixels. The stick's radius is 150 reference pixels, 1.5 units; its dead zone 0.3 units.
class JoystickFixture : public testing_support::EngineFixture {
 protected:
  // The display and the input system are installed in the initializer list, before any scene
  // object exists. The stick's fields are filled in after its component is added, which is in time
  // because its start step waits for the first frame. No frame runs here, so a test can still
  // place objects or change settings before that step.
  JoystickFixture()
      : display(engine().Install(std::make_unique<engine::Display>(Vector2Int{1080, 1920}))),
        input(engine().Install(std::make_unique<engine::InputSystem>())) {
    GameObject* rigObject = GameObject::Create("CameraRig");
    rig = rigObject->AddComponent<TestRig>();
    camera = rigObject->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height: 2 * 9.6 = 19.2 units, and 19.2 * 1080 /
    // 1920 = 10.8 units across. Pixels() relies on these figures.
    camera->SetOrthographicSize(9.6f);
    screen = GameObject::Create("Screen")->AddComponent<ScreenManager>();
    screen->SetMainCamera(camera);

    GameObject* stickObject = GameObject::Create("Joystick");
    GameObject* headObject = GameObject::Create("head", stickObject->transform());
    GameObject* centerObject = GameObject::Create("center", stickObject->transform());
    stick = stickObject->AddComponent<Joystick>();
    stick->referenceRadius = 150.0f;
    stick->head = headObject->transform();
    stick->center = centerObject->transform();
    // The three handlers write into the same list, so a comparison checks the order between
    // different callbacks as well as their values. Both move and hide carry the dead zone flag and
    // the value.
    stick->OnJoystickShow += [this] { calls.push_back("show"); };
    stick->OnJoystickMove += [this](bool dz, Vector2 v) { calls.push_back(Format("move", dz, v)); };
    stick->OnJoystickHide += [this](bool dz, Vector2 v) { calls.push_back(Format("hide", dz, v)); };

    manager = GameObject::Create("JoystickManager")->AddComponent<JoystickManager>();
    manager->SetJoystick(stick);
    // The lambda looks the finger up when it is called, so a test may fill overUI after the
    // fixture has been built.
    input.SetPointerOverUI([this](int finger) { return overUI.count(finger) > 0; });
  }

  // Converts world units to screen pixels for the default upright screen, with the origin at the
  // centre. The point (1.6, 2) becomes (160 + 540, 200 + 960) = (700, 1160). It doesn't follow a
  // resized display or a changed camera, so touches can be scripted only under the default setup.
  static Vector2 Pixels(Vector2 world) { return {world.x * 100.0f + 540.0f, world.y * 100.0f + 960.0f}; }
  bool Shown() const { return stick->gameObject()->activeSelf(); }
  Vector2 Base() const { return stick->transform()->position(); }
  Vector2 Head() const { return stick->head->position(); }

  engine::Display& display;
  engine::InputSystem& input;
  TestRig* rig = nullptr;
  engine::Camera* camera = nullptr;
  ScreenManager* screen = nullptr;
  Joystick* stick = nullptr;
  JoystickManager* manager = nullptr;
  std::set<int> overUI;  // fingers whose pointer is over a UI element
  std::vector<std::string> calls;
};

// The tolerance of a thousandth of a unit leaves room for the trip from world units to pixels and
// back, and for rim points written with four decimals.
void ExpectNear(Vector2 got, Vector2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

using Calls = std::vector<std::string>;

// The rig is moved as well, so keeping the world position is distinguishable from keeping the
// local one: under a rig at (0, -1) a stick at (2, 3) needs the local offset (2, 4). The empty
// call list shows that hiding at the start raises no hide callback.
TEST_F(JoystickFixture, StartSizesTheStickAttachesItUnderTheRigAndHidesIt) {
  stick->transform()->SetPosition({2, 3, 0});
  rig->transform()->SetPosition({0, -1, -10});
  Frame();
  EXPECT_TRUE(stick->IsInitialized());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(stick->transform()->parent(), rig->transform());
  ExpectNear(Base(), {2, 3}, "world position kept");
  // 150 reference pixels on a 10.8 units wide view: 1.5 units; the disc spans the dead zone.
  EXPECT_NEAR(stick->center->localScale().x, 1.5f * 0.2f * 2.0f, 1e-4f);
  EXPECT_NEAR(stick->center->localScale().y, 0.6f, 1e-4f);
  EXPECT_EQ(calls, Calls{});
}

TEST_F(JoystickFixture, ARotationResizesTheRadiusThroughTheWorldSizeCallback) {
  Frame();
  // Turning the screen keeps the visible height at 19.2 units and widens the view to about 34.13.
  // The radius becomes 150 * 19.2 / 1080 = 2.667 units, and the disc, which is 0.4 times the
  // radius, about 1.067. Turning it back must give exactly the first size again, so the radius
  // can't be scaled up from its previous value.
  display.SetPixelSize({1920, 1080});
  Frame();
  // The smaller visible side is now the height, 19.2 units: 150 * 19.2 / 1080.
  EXPECT_NEAR(stick->center->localScale().x, 150.0f * 19.2f / 1080.0f * 0.4f, 1e-3f);
  display.SetPixelSize({1080, 1920});
  Frame();
  EXPECT_NEAR(stick->center->localScale().x, 0.6f, 1e-3f);
}

TEST_F(JoystickFixture, ADestroyedStickLeavesNoHandlerBehind) {
  Frame();
  // This count gives the later check its meaning: the stick did subscribe, so an empty list
  // afterwards means that it took its handler away.
  EXPECT_EQ(screen->OnScreenWorldSizeChange.size(), 1u);
  engine::Destroy(stick->gameObject());
  engine::Destroy(manager->gameObject());  // a manager without its stick is a broken scene
  Frame();
  EXPECT_TRUE(screen->OnScreenWorldSizeChange.empty());
  // The size changes once more with the stick gone. A handler left behind would now run on a
  // destroyed object.
  display.SetPixelSize({1920, 1080});
  Frame();
}

// One step of a scripted touch: what happens before the frame, then what the frame raises.
struct Step {
  enum Kind { Down, Move, Up, None, Lock, Unlock };
  Kind kind = None;
  int finger = 0;
  // The position matters for Down, Move and Up; the other kinds ignore it. The expectations below
  // it count only on the last step of a frame. The calls and shown are compared each time, while
  // base and head are compared only where they are set.
  Vector2 at{};  // world units
  Calls calls{};
  bool shown = false;
  std::optional<Vector2> base{};
  std::optional<Vector2> head{};
};
struct Script {
  const char* name;
  bool dynamic = false;
  std::set<int> overUI{};
  std::vector<std::vector<Step>> frames;  // per frame: its steps in order; the last holds the checks
};

void PrintTo(const Script& script, std::ostream* os) { *os << script.name; }

Step Down(int finger, Vector2 at) { return {Step::Down, finger, at}; }
Step Move(int finger, Vector2 at) { return {Step::Move, finger, at}; }
Step Up(int finger, Vector2 at) { return {Step::Up, finger, at}; }
Step Still() { return {Step::None}; }
Step Lock() { return {Step::Lock}; }
Step Unlock() { return {Step::Unlock}; }
// Adds the expectations to a step, which is taken by value and handed back, so it can wrap Down,
// Move, Up or Still inside the table. Leaving out base or head means that the position isn't
// checked in that frame.
Step Then(Step s, Calls calls, bool shown, std::optional<Vector2> base = {}, std::optional<Vector2> head = {}) {
  s.calls = std::move(calls);
  s.shown = shown;
  s.base = base;
  s.head = head;
  return s;
}

class JoystickStateTest : public JoystickFixture, public testing::WithParamInterface<Script> {};

// Runs one script: for each frame it performs the steps, lets the engine run once and checks the
// result. The stick's state carries over from frame to frame, so a frame in the table can be
// understood only together with those before it.
TEST_P(JoystickStateTest, FollowsItsStateTable) {
  const Script& script = GetParam();
  // The mode and the set of covered fingers are put in place before the first frame, so they hold
  // for the whole script.
  manager->SetIsDynamicJoystick(script.dynamic);
  overUI = script.overUI;
  Frame();  // the stick's start step
  ASSERT_TRUE(stick->IsInitialized());
  int n = 0;
  for (const auto& frame : script.frames) {
    ++n;
    // The list is emptied before the steps and not after them, so a callback raised directly by
    // Lock() or Unlock() would show up in the comparison too.
    calls.clear();
    for (const Step& s : frame) {
      switch (s.kind) {
        // Fingers are only queued here; the stick hears of them in Frame(). Lock and Unlock act at
        // once, so they take effect before the touches of the same frame, wherever they stand in
        // the list.
        case Step::Down: input.QueueFingerDown(s.finger, Pixels(s.at)); break;
        case Step::Move: input.QueueFingerMove(s.finger, Pixels(s.at)); break;
        case Step::Up: input.QueueFingerUp(s.finger, Pixels(s.at)); break;
        case Step::Lock: stick->Lock(); break;
        case Step::Unlock: stick->Unlock(); break;
        case Step::None: break;
      }
    }
    Frame();
    // A frame in the table must hold at least one step, since back() on an empty vector is
    // undefined. Expectations attached to an earlier step would go unread.
    const Step& check = frame.back();
    std::string where = "frame " + std::to_string(n);
    EXPECT_EQ(calls, check.calls) << where;
    EXPECT_EQ(Shown(), check.shown) << where;
    if (check.base) ExpectNear(Base(), *check.base, where + " base");
    if (check.head) ExpectNear(Head(), *check.head, where + " head");
  }
}

const Vector2 kOrigin{0, 0};

// The value is the offset from the base divided by the radius of 1.5. From (1, 2) to (1.6, 2) that
// is 0.6 / 1.5 = 0.40, and a pull of 0.2 gives 0.13, inside the dead zone of 0.2. A finger at (-3,
// 3) is beyond the rim, so the head stops at 1.5 / sqrt(2) = 1.0607 on each axis. In dynamic mode
// a finger at 4.5 pulls the base to 4.5 - 1.5 = 3. A lift is still reported as a move in its own
// frame; the hide follows one frame later.
INSTANTIATE_TEST_SUITE_P(
    Scripts, JoystickStateTest,
    testing::Values(
        Script{"ShowMoveStandStillAndRelease",
               false,
               {},
               {{Then(Down(0, {1, 2}), {"show", "move idle (0.00, 0.00)"}, true, Vector2{1, 2}, Vector2{1, 2})},
                {Then(Move(0, {1.6f, 2}), {"move (0.40, 0.00)"}, true, Vector2{1, 2}, Vector2{1.6f, 2})},
                {Then(Still(), {"move (0.40, 0.00)"}, true)},
                {Then(Still(), {"move (0.40, 0.00)"}, true)},
                // The lifting finger is listed once more, as ended, and moves the stick.
                {Then(Up(0, {1.3f, 2}), {"move (0.20, 0.00)"}, true)},
                {Then(Still(), {"hide (0.20, 0.00)"}, false)},
                {Then(Still(), {}, false)}}},
        Script{"TheDeadZoneFlagFollowsTheDeflection",
               false,
               {},
               {{Then(Down(0, kOrigin), {"show", "move idle (0.00, 0.00)"}, true)},
                {Then(Move(0, {0, -0.2f}), {"move idle (0.00, -0.13)"}, true)},
                {Then(Move(0, {0, -0.45f}), {"move (0.00, -0.30)"}, true)}}},
        Script{"BeyondTheRadiusTheHeadStopsOnTheRim",
               false,
               {},
               {{Then(Down(0, kOrigin), {"show", "move idle (0.00, 0.00)"}, true)},
                {Then(Move(0, {4.5f, 0}), {"move (1.00, 0.00)"}, true, kOrigin, Vector2{1.5f, 0})},
                {Then(Move(0, {0, -1.5f}), {"move (0.00, -1.00)"}, true, kOrigin, Vector2{0, -1.5f})},
                {Then(Move(0, {-3, 3}), {"move (-0.71, 0.71)"}, true, kOrigin, Vector2{-1.0607f, 1.0607f})}}},
        Script{"DynamicModeDragsTheBaseOneRadiusBehindTheFinger",
               true,
               {},
               {{Then(Down(0, kOrigin), {"show", "move idle (0.00, 0.00)"}, true)},
                {Then(Move(0, {1.2f, 0}), {"move (0.80, 0.00)"}, true, kOrigin, Vector2{1.2f, 0})},
                {Then(Move(0, {4.5f, 0}), {"move (1.00, 0.00)"}, true, Vector2{3, 0}, Vector2{4.5f, 0})},
                {Then(Move(0, {3, 0}), {"move idle (0.00, 0.00)"}, true, Vector2{3, 0}, Vector2{3, 0})}}},
        Script{"LockHidesWithoutCallbackAndUnlockShowsTheStickWhereItStood",
               false,
               {},
               {{Then(Down(0, kOrigin), {"show", "move idle (0.00, 0.00)"}, true)},
                {Then(Move(0, {0.6f, 0}), {"move (0.40, 0.00)"}, true)},
                {Lock(), Then(Move(0, {1.2f, 0}), {}, false)},
                {Then(Still(), {}, false)},
                {Unlock(), Then(Still(), {"move (0.80, 0.00)"}, true, kOrigin, Vector2{1.2f, 0})},
                {Then(Up(0, {1.2f, 0}), {"move (0.80, 0.00)"}, true)},
                {Then(Still(), {"hide (0.80, 0.00)"}, false)}}},
        Script{"ATouchWhileLockedIsKeptButNeverShown",
               false,
               {},
               {{Lock(), Then(Down(0, kOrigin), {}, false)},
                {Then(Move(0, {0.6f, 0}), {}, false)},
                {Then(Up(0, {0.6f, 0}), {}, false)},
                {Then(Still(), {}, false)},
                // Nothing is touching any more: unlocking leaves the stick hidden.
                {Unlock(), Then(Still(), {}, false)}}},
        Script{
            "UnlockDuringALockedTouchShowsTheStickAtItsOldPlaceWithoutAShowCallback",
            false,
            {},
            {{Then(Down(0, {1, 1}), {"show", "move idle (0.00, 0.00)"}, true, Vector2{1, 1})},
             {Then(Up(0, {1, 1}), {"move idle (0.00, 0.00)"}, true)},
             {Then(Still(), {"hide idle (0.00, 0.00)"}, false)},
             {Lock(), Then(Down(0, {-1, -1}), {}, false)},
             // Shown where it stood, not under the finger: the head goes to the rim toward it.
             {Unlock(), Then(Still(), {"move (-0.71, -0.71)"}, true, Vector2{1, 1}, Vector2{1 - 1.0607f, 1 - 1.0607f})},
             {Then(Up(0, {-1, -1}), {"move (-0.71, -0.71)"}, true)},
             {Then(Still(), {"hide (-0.71, -0.71)"}, false)}}},
        Script{"ATouchBegunOverTheUIRaisesNothingInItsWholeLife",
               false,
               {0},
               {{Then(Down(0, kOrigin), {}, false)},
                {Then(Move(0, {0.6f, 0}), {}, false)},
                {Then(Still(), {}, false)},
                {Then(Up(0, {0.6f, 0}), {}, false)},
                {Then(Still(), {}, false)}}},
        Script{"ATapBetweenTwoFramesShowsMovesAndHides",
               false,
               {},
               {{Down(0, {1, 0}), Then(Up(0, {1, 0}), {"show", "move idle (0.00, 0.00)"}, true)},
                {Then(Still(), {"move idle (0.00, 0.00)"}, true)},
                {Then(Still(), {"hide idle (0.00, 0.00)"}, false)}}},
        Script{"OnlyTheFirstFingerCountsAndTheNextTakesOverWhenItLifts",
               false,
               {},
               {{Then(Down(0, kOrigin), {"show", "move idle (0.00, 0.00)"}, true)},
                {Then(Down(1, {0.6f, 0}), {"move idle (0.00, 0.00)"}, true)},
                {Then(Move(1, {0.9f, 0}), {"move idle (0.00, 0.00)"}, true)},
                {Then(Up(0, kOrigin), {"move idle (0.00, 0.00)"}, true)},
                // The second finger is first now; it has not just begun, so it moves the stick.
                {Then(Still(), {"move (0.60, 0.00)"}, true, kOrigin, Vector2{0.9f, 0})},
                {Then(Up(1, {0.9f, 0}), {"move (0.60, 0.00)"}, true)},
                {Then(Still(), {"hide (0.60, 0.00)"}, false)}}},
        Script{"ANewFingerRightAfterALiftKeepsTheStickAtItsBase",
               false,
               {},
               {{Then(Down(0, kOrigin), {"show", "move idle (0.00, 0.00)"}, true)},
                {Then(Up(0, kOrigin), {"move idle (0.00, 0.00)"}, true)},
                {Then(Down(1, {0.6f, 0}), {"move (0.40, 0.00)"}, true, kOrigin, Vector2{0.6f, 0})},
                {Then(Up(1, {0.6f, 0}), {"move (0.40, 0.00)"}, true)},
                {Then(Still(), {"hide (0.40, 0.00)"}, false)}}},
        Script{"ANewFingerOverTheUIRightAfterALiftMovesTheStickFromItsSecondFrame",
               false,
               {1},
               {{Then(Down(0, kOrigin), {"show", "move idle (0.00, 0.00)"}, true)},
                {Then(Up(0, kOrigin), {"move idle (0.00, 0.00)"}, true)},
                {Then(Down(1, {0.6f, 0}), {}, true, kOrigin, Vector2{0, 0})},
                {Then(Still(), {"move (0.40, 0.00)"}, true, kOrigin, Vector2{0.6f, 0})},
                {Then(Up(1, {0.6f, 0}), {"move (0.40, 0.00)"}, true)},
                {Then(Still(), {"hide (0.40, 0.00)"}, false)}}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

TEST_F(JoystickFixture, TheDeadZoneIsInclusive) {
  Frame();
  // Exact figures: a radius of 2 world units and a dead zone of a quarter of it.
  stick->referenceRadius = 2.0f;
  stick->deadZone = 0.25f;
  // The start step has already worked out a radius from the old figures, so it has to be
  // calculated again after the fields change. A view 1080 units wide matches the reference width,
  // which makes the scale 1 and the radius exactly 2.
  stick->CalculateRadius(1080.0f, 1920.0f);
  stick->Show({0, 0});
  calls.clear();
  // 0.5 / 2 is 0.25 without rounding, exactly on the limit, and still counts as idle. 0.5001 / 2
  // is 0.25005, just past it. Both print as 0.25, so only the word idle tells them apart.
  stick->MoveStick({0.5f, 0});
  stick->MoveStick({0.5001f, 0});
  EXPECT_EQ(calls, (Calls{"move idle (0.25, 0.00)", "move (0.25, 0.00)"}));
}

TEST_F(JoystickFixture, TheReportedValueIsScaledByMultiplierAndCurveAndNoCurveCountsAsOne) {
  struct Case {
    const char* name;
    engine::AnimationCurve curve;
    float multiplier;
    Calls want;
  };
  const Case cases[] = {
      {"no curve", {}, 1.0f, {"move (1.00, 0.00)", "move (0.50, 0.00)"}},
      {"no curve, multiplier 3", {}, 3.0f, {"move (3.00, 0.00)", "move (1.50, 0.00)"}},
      // Factor = half the deflection: 0.5 on the rim, 0.25 at half the radius.
      {"linear curve, multiplier 2",
       engine::AnimationCurve::Linear(0, 0, 1, 0.5f),
       2.0f,
       {"move (1.00, 0.00)", "move (0.25, 0.00)"}},
  };
  Frame();
  stick->Show({0, 0});
  // The stick is shown once at the origin and stays shown, so each case changes nothing but the
  // curve and the multiplier. A pull of 4.5 is cut to a deflection of 1, and 0.75 / 1.5 gives 0.5.
  // With the linear curve the factor at 0.5 is 0.25, so the reported value is 0.5 * 0.25 * 2 =
  // 0.25. The multiplier applies after the cut at the rim, which is how a value of 3 can come out.
  for (const Case& c : cases) {
    stick->valueCurve = c.curve;
    stick->multiplier = c.multiplier;
    calls.clear();
    stick->MoveStick({4.5f, 0});
    stick->MoveStick({0.75f, 0});
    EXPECT_EQ(calls, c.want) << c.name;
  }
}

// The radius is divided by the smaller reference side, and the value by the radius, so either can
// meet a zero. A reference side of 0 is a setup mistake and is warned about. A camera that shows
// nothing also gives a radius of 0, but silently.
TEST_F(JoystickFixture, ADegenerateScreenGivesARadiusOfZeroAndAValueOfZero) {
  struct Case {
    const char* name;
    Vector2Int referenceScreen;
    float orthographicSize;
    bool warns;
  };
  const Case cases[] = {
      {"reference screen 0 x 0", {0, 0}, 9.6f, true},
      {"reference screen 1080 x 0", {1080, 0}, 9.6f, true},
      {"a camera that shows nothing", {1080, 1920}, 0.0f, false},
  };
  Frame();
  for (const Case& c : cases) {
    log.Clear();
    stick->referenceScreen = c.referenceScreen;
    camera->SetOrthographicSize(c.orthographicSize);
    // No frame runs between setting the camera and this call, so the world size must already
    // reflect the new camera size when it is read here.
    stick->CalculateRadius(ScreenManager::WorldWidth(), ScreenManager::WorldHeight());
    EXPECT_EQ(stick->center->localScale().x, 0.0f) << c.name;
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "referenceScreen"), c.warns) << c.name;
    calls.clear();
    stick->Show({0, 0});
    // The finger is off the base while the radius is 0. Dividing the offset by it would give
    // infinity or NaN; the expected result is a value of zero, flagged as idle, which the hide
    // then repeats.
    stick->MoveStick({1, 1});
    stick->Hide();
    EXPECT_EQ(calls, (Calls{"show", "move idle (0.00, 0.00)", "hide idle (0.00, 0.00)"})) << c.name;
  }
}

// Before the start step there is no radius and the stick isn't attached yet, so Unlock must not
// try to show anything. The last Lock stays in force across the start step, which must complete
// all the same and leave the flag alone.
TEST_F(JoystickFixture, LockAndUnlockBeforeTheStartStepOnlyChangeTheLockFlag) {
  stick->Lock();
  EXPECT_TRUE(stick->IsLocked());
  stick->Unlock();
  EXPECT_FALSE(stick->IsLocked());
  stick->Lock();
  EXPECT_TRUE(Shown());  // only the start step hides it
  Frame();
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(stick->IsLocked());
  EXPECT_TRUE(stick->IsInitialized());
  EXPECT_EQ(calls, Calls{});
}

}  // namespace
