/*
 * Queues raw finger and mouse events and checks the touches that Input reports once a frame has
 * run. Events take effect only in a frame, so a test queues first, calls Frame() and then reads
 * the list it returns or asks Input directly. The last test needs no engine and checks how Display
 * treats its pixel size and safe area.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class InputSystemTest : public testing_support::EngineFixture {
 protected:
  // The engine owns the installed system; the reference kept here is used to queue events.
  InputSystemTest() : input(engine().Install(std::make_unique<InputSystem>())) {}
  // "id:Phase" per touch of the frame, in order.
  std::vector<std::string> Frame() {
    // The name is qualified because this method hides the fixture's Frame(); unqualified, it would
    // call itself without end.
    EngineFixture::Frame();
    std::vector<std::string> out;
    for (const Touch& t : Input::touches()) {
      // Indexed by the phase's numeric value, so the order here must match the enum's.
      static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
      out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)]);
    }
    return out;
  }
  using L = std::vector<std::string>;
  InputSystem& input;
};

TEST_F(InputSystemTest, AFingerGoesThroughItsPhasesAndIsListedInItsLastFrame) {
  input.QueueFingerDown(3, {10, 20});
  EXPECT_EQ(Frame(), (L{"3:Began"}));
  EXPECT_EQ(Frame(), (L{"3:Stationary"}));
  input.QueueFingerMove(3, {15, 20});
  input.QueueFingerMove(3, {18, 24});
  EXPECT_EQ(Frame(), (L{"3:Moved"}));
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{18, 24}));
  // Two moves in one frame make one Moved touch, with the delta taken from the last frame's
  // position: (18, 24) - (10, 20) = (8, 4).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{8, 4}));
  input.QueueFingerUp(3, {19, 25});
  EXPECT_EQ(Frame(), (L{"3:Ended"}));
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{19, 25}));
  EXPECT_EQ(Frame(), (L{}));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputSystemTest, ATapBetweenTwoFramesIsSeenBeganThenEnded) {
  input.QueueFingerDown(1, {5, 5});
  // Both events wait for the same frame, yet the release is reported one frame later, so a quick
  // tap still shows its Began.
  input.QueueFingerUp(1, {5, 5});
  EXPECT_EQ(Frame(), (L{"1:Began"}));
  EXPECT_EQ(Frame(), (L{"1:Ended"}));
  EXPECT_EQ(Frame(), (L{}));
}

TEST_F(InputSystemTest, TouchesKeepTheOrderTheirFingersWentDown) {
  input.QueueFingerDown(7, {1, 1});
  input.QueueFingerDown(2, {2, 2});
  EXPECT_EQ(Frame(), (L{"7:Began", "2:Began"}));
  input.QueueFingerCancel(7);
  input.QueueFingerDown(4, {3, 3});
  // The cancelled finger keeps its place for this last frame, and the new one joins at the end.
  EXPECT_EQ(Frame(), (L{"7:Canceled", "2:Stationary", "4:Began"}));
  EXPECT_EQ(Frame(), (L{"2:Stationary", "4:Stationary"}));
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputSystemTest, TheMouseIsFingerZeroWhileItsButtonIsDown) {
  input.QueueMouseMove({100, 200});
  EXPECT_EQ(Frame(), (L{}));
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 200}));
  input.QueueMouseButton(true);
  EXPECT_EQ(Frame(), (L{"0:Began"}));
  EXPECT_TRUE(Input::GetMouseButton(0));
  input.QueueMouseMove({110, 200});
  EXPECT_EQ(Frame(), (L{"0:Moved"}));
  input.QueueMouseButton(false);
  EXPECT_EQ(Frame(), (L{"0:Ended"}));
  input.mouseActsAsTouch = false;
  input.QueueMouseButton(true);
  EXPECT_EQ(Frame(), (L{}));
}

TEST_F(InputSystemTest, NothingIsUIUntilTheUIToolkitSaysSo) {
  EXPECT_FALSE(Input::IsPointerOverUI(0));
  input.SetPointerOverUI([](int id) { return id == 5; });
  EXPECT_TRUE(Input::IsPointerOverUI(5));
  EXPECT_FALSE(Input::IsPointerOverUI(0));
}

TEST(DisplayTest, AMinimisedWindowIsNoChangeOfSize) {
  Display d;
  EXPECT_EQ(d.pixelSize(), (Vector2Int{1080, 1920}));
  EXPECT_EQ(d.orientation(), ScreenOrientation::Portrait);
  d.SetPixelSize({1920, 1080});
  EXPECT_EQ(d.orientation(), ScreenOrientation::LandscapeLeft);
  // One component of zero or less is enough for a size to be ignored, so 1920 x 1080 stays.
  for (Vector2Int bad : {Vector2Int{0, 0}, Vector2Int{0, 500}, Vector2Int{-1, 10}}) d.SetPixelSize(bad);
  EXPECT_EQ(d.pixelSize(), (Vector2Int{1920, 1080}));
  EXPECT_EQ(d.safeArea(), (Rect{0, 0, 1920, 1080}));
  d.OverrideSafeArea(Rect{0, 0, 1920, 1000});
  EXPECT_EQ(d.safeArea(), (Rect{0, 0, 1920, 1000}));
}

}  // namespace
