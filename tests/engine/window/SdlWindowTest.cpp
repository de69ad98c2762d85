// The SDL window on SDL's offscreen video driver: synthetic events pushed into SDL's queue reach
// the InputSystem and the Display after one frame, as a player's would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/display/Display.h"
#include "engine/display/DisplaySettings.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

using namespace engine;
using testing_support::ScopedEnv;

namespace {

// A 9:16 portrait window. The expected positions in the tests follow from it: SDL counts y from
// the top, so a click at y 200 has to arrive as 960 - 200 = 760.
constexpr Vector2Int kWindowSize{540, 960};

// "id:Phase@x,y" per touch.
std::vector<std::string> Describe(const std::vector<Touch>& touches) {
  // Indexed by the numeric value of the phase, so the order must match that of its enumerators.
  // Positions lose their fraction in the casts below.
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::vector<std::string> out;
  for (const Touch& t : touches)
    out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
                  std::to_string(static_cast<int>(t.position.x)) + "," +
                  std::to_string(static_cast<int>(t.position.y)));
  return out;
}
using L = std::vector<std::string>;

// The ASSERT macros need a function that returns void, so the failed open is recorded with EXPECT,
// along with the reason Open wrote into `error`.
std::unique_ptr<SdlWindow> OpenOrFail(SdlWindow::Options options) {
  std::string error;
  auto window = SdlWindow::Open(options, error);
  EXPECT_NE(window, nullptr) << error;
  return window;
}

class SdlWindowTest : public testing_support::EngineFixture {
 protected:
  // Members are initialised in the order they are declared, not in the order of this list: the
  // three ScopedEnv guards come first and have named the driver by the time the window opens.
  SdlWindowTest()
      : window(engine().Install(OpenOrFail({.size = kWindowSize}))),
        display(engine().Install(std::make_unique<Display>())),
        input(engine().Install(std::make_unique<InputSystem>())) {
    // Opening a window can queue events of its own. Dropped here, they can't mix with what a test
    // pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error. A failure here leaves this helper only; the calling test goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // SDL_Event is a union, so only the member that belongs to `type` is filled; `button` plays no
  // part in a motion. With SDL_TOUCH_MOUSEID as `which`, the event poses as one that SDL derived
  // from a touch.
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    Push(e);
  }
  // Positions are fractions of the window from its top-left corner, not pixels.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 77) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  // Only queues the event: SDL's own window is not minimised or restored by it.
  void WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.windowID = SDL_GetWindowID(window.window());
    Push(e);
  }
  // The key's symbol and its place are given apart, so that a test can play another keyboard
  // layout.
  void Key(SDL_Keycode sym, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    Push(e);
  }
  // Each call runs a frame, so two calls in a row show two successive frames, not the same touches
  // twice.
  L Touches() {
    Frame();
    return Describe(input.touches());
  }

  // Before the window opens, and back after it has gone.
  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv renderDriver{"SDL_RENDER_DRIVER", "software"};
  // Else SDL presents a software renderer's frames through OpenGL, which leaks on exit.
  ScopedEnv noAcceleration{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  // The engine owns these three; the references are dead once TearDown has reset it.
  SdlWindow& window;
  Display& display;
  InputSystem& input;
};

TEST_F(SdlWindowTest, ReportsItsDrawableSizeToTheDisplayAtTheFirstFrame) {
  EXPECT_EQ(window.drawableSize(), kWindowSize);
  Frame();
  EXPECT_EQ(display.pixelSize(), kWindowSize);
  EXPECT_EQ(display.orientation(), ScreenOrientation::Portrait);
}

TEST_F(SdlWindowTest, TheLeftButtonIsFingerZeroInPixelsWithYUp) {
  Mouse(SDL_MOUSEMOTION, 100, 200);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  EXPECT_EQ(Touches(), (L{"0:Began@100,760"}));
  Mouse(SDL_MOUSEMOTION, 140, 0);
  EXPECT_EQ(Touches(), (L{"0:Moved@140,960"}));
  EXPECT_EQ(input.mousePosition(), (Vector2{140, 960}));
  Mouse(SDL_MOUSEBUTTONUP, 150, 900);
  // The release carries its own position, with no motion before it: 960 - 900 = 60. The ended
  // touch lasts this one frame, and the next call finds none.
  EXPECT_EQ(Touches(), (L{"0:Ended@150,60"}));
  EXPECT_EQ(Touches(), (L{}));
}

TEST_F(SdlWindowTest, OtherButtonsAndMiceThatTouchesMadeAreNotTouches) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEMOTION, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(Touches(), (L{}));
  EXPECT_FALSE(input.mouseButton());
  // Still the default: neither the right button's press at 10,10 nor the motion made from a touch
  // has moved it.
  EXPECT_EQ(input.mousePosition(), (Vector2{}));
}

TEST_F(SdlWindowTest, FingersGetSmallIdsFromOneAndNormalisedPositionsBecomePixelsWithYUp) {
  Finger(SDL_FINGERDOWN, 0x7fff0000aaaa, 0.25f, 0.75f);
  Finger(SDL_FINGERDOWN, 0x7fff0000bbbb, 1.0f, 0.0f);
  // 0.25 * 540 = 135, and 0.75 from the top is (1 - 0.75) * 960 = 240 from the bottom. Ids start
  // at 1 because 0 is the mouse's.
  EXPECT_EQ(Touches(), (L{"1:Began@135,240", "2:Began@540,960"}));
  Finger(SDL_FINGERMOTION, 0x7fff0000aaaa, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 0x7fff0000bbbb, 1.0f, 0.0f);
  EXPECT_EQ(Touches(), (L{"1:Moved@270,480", "2:Ended@540,960"}));
  // The freed id is the next finger's.
  Finger(SDL_FINGERDOWN, 0x7fff0000cccc, 0.0f, 1.0f);
  EXPECT_EQ(Touches(), (L{"1:Stationary@270,480", "2:Began@0,0"}));
}

TEST_F(SdlWindowTest, FingersItNeverSawGoDownAndTouchesThatMiceMadeAreIgnored) {
  Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f);
  Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
  // SDL_MOUSE_TOUCHID marks touches that SDL makes out of mouse events; taken as fingers, they
  // would count one click twice.
  Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  EXPECT_EQ(Touches(), (L{}));
}

TEST_F(SdlWindowTest, AResizeReachesTheDisplayInTheNextFrame) {
  Frame();
  SDL_SetWindowSize(window.window(), 1000, 600);
  // SDL has the new size already, but the Display learns of it only in a frame.
  EXPECT_EQ(display.pixelSize(), kWindowSize);
  Frame();
  EXPECT_EQ(display.pixelSize(), (Vector2Int{1000, 600}));
  EXPECT_EQ(display.orientation(), ScreenOrientation::LandscapeLeft);
  // Pixels follow the new size at once.
  Mouse(SDL_MOUSEMOTION, 10, 100);
  Frame();
  // Flipped with the new height: 600 - 100 = 500. The old one would give 860.
  EXPECT_EQ(input.mousePosition(), (Vector2{10, 500}));
}

TEST_F(SdlWindowTest, AMinimisedWindowReportsNothingUntilItIsRestored) {
  Frame();
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frame();
  SDL_SetWindowSize(window.window(), 300, 400);
  Frame();
  EXPECT_EQ(display.pixelSize(), kWindowSize);
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frame();
  // The size set while minimised is not lost; it comes through in the frame that handles the
  // restore.
  EXPECT_EQ(display.pixelSize(), (Vector2Int{300, 400}));
}

TEST_F(SdlWindowTest, ClosingTheWindowOrQuittingIsARequestTheLoopReads) {
  Frame();
  EXPECT_FALSE(window.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Frame();
  EXPECT_TRUE(window.quitRequested());
}

TEST_F(SdlWindowTest, F1AndTheBackquoteKeyRaiseTheDeveloperKeyButNotTheirRepeats) {
  int raised = 0;
  Connection c = window.OnDeveloperKey().Connect([&] { ++raised; });
  Key(SDLK_F1, SDL_SCANCODE_F1);
  Key(SDLK_F1, SDL_SCANCODE_F1, 1);
  // On a German keyboard the key left of 1 sends '^'; its place is what counts.
  Key(SDLK_CARET, SDL_SCANCODE_GRAVE);
  Key(SDLK_a, SDL_SCANCODE_A);
  Frame();
  // One for the first F1 and one for the key in the backquote's place; the repeat and the A add
  // nothing.
  EXPECT_EQ(raised, 2);
}

TEST_F(SdlWindowTest, TheScreenSaverIsHeldOffOnlyWhileTheScreenMayNeverSleep) {
  DisplaySettings settings;
  window.FollowSettings(settings);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  settings.SetSleepTimeout(DisplaySettings::kNeverSleep);
  // No frame runs in this test: the setter itself has to reach SDL.
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  settings.SetSleepTimeout(30);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlWindowTest, VerticalSyncReachesTheWindowsRendererOnceThereIsOne) {
  DisplaySettings settings;
  settings.SetVSyncCount(0);
  window.FollowSettings(settings);
  // Created with vertical sync on, against the setting of 0, so that the change can be seen. The
  // settings were followed before this renderer existed, and the next frame is what brings them to
  // it.
  SDL_Renderer* renderer = SDL_CreateRenderer(window.window(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  auto vsync = [&] {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  };
  EXPECT_TRUE(vsync());
  Frame();
  EXPECT_FALSE(vsync());
  settings.SetVSyncCount(2);
  // From here on a change arrives without a frame, and a count of 2 is on just as 1 would be.
  EXPECT_TRUE(vsync());
  settings.SetVSyncCount(0);
  EXPECT_FALSE(vsync());
  SDL_DestroyRenderer(renderer);
}

TEST_F(SdlWindowTest, SettingsThatGoFirstLeaveTheWindowAlone) {
  {
    DisplaySettings settings;
    window.FollowSettings(settings);
  }
  // The settings are destroyed by now, so a window that still held on to them would touch dead
  // memory in this frame or in teardown. Getting to the end is the check.
  Frame();
  SUCCEED();
}

TEST(SdlWindowOpenTest, WithoutADisplayOpeningFailsAndSaysSo) {
  struct Case {
    const char* name;
    const char* driver;
    const char* expected;
  };
  // With no driver named, SDL settles for its offscreen one by itself, and Open has to refuse
  // that; the next test names it on purpose and gets a window.
  for (const Case& c : {Case{"x11 named, no DISPLAY", "x11", "x11 not available"},
                        Case{"nothing named, no display", nullptr, "fell back to its 'offscreen' driver"}}) {
    SCOPED_TRACE(c.name);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    std::string error;
    EXPECT_EQ(SdlWindow::Open({}, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(SdlWindowOpenTest, AHeadlessDriverNamedOnPurposeOpens) {
  // SDL tries a comma-separated list in order: with DISPLAY gone x11 fails, and offscreen is
  // taken.
  for (const char* named : {"offscreen", "dummy", "x11,offscreen"}) {
    SCOPED_TRACE(named);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", named);
    std::string error;
    EXPECT_NE(SdlWindow::Open({.size = Vector2Int{90, 160}}, error), nullptr) << error;
  }
}

struct FitCase {
  const char* name;
  Rect usable;
  Vector2Int expected;
};

class FitPortraitTest : public testing::TestWithParam<FitCase> {};

// The expected sizes match nine tenths of the side that decides. PortraitMonitor: 1880 * 0.9 =
// 1692 high, and 1692 * 9 / 16 = 951.75, so 952 wide. NarrowStrip: 300 * 0.9 = 270 wide and 270 *
// 16 / 9 = 480 high.
TEST_P(FitPortraitTest, KeepsTheReferenceAspectInsideTheUsableArea) {
  const FitCase& c = GetParam();
  Vector2Int size = SdlWindow::FitPortrait(c.usable);
  EXPECT_EQ(size, c.expected);
  EXPECT_LE(static_cast<float>(size.x), c.usable.width);
  EXPECT_LE(static_cast<float>(size.y), c.usable.height);
}

// Case names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Desktops, FitPortraitTest,
                         testing::Values(FitCase{"FullHdBelowAPanel", {0, 27, 1920, 1053}, {533, 947}},
                                         FitCase{"PortraitMonitor", {0, 0, 1080, 1880}, {952, 1692}},
                                         // Narrower than 9:16 even with the frame: width decides.
                                         FitCase{"NarrowStrip", {0, 0, 300, 1000}, {270, 480}},
                                         FitCase{"HugeScreenStopsAtTheReference", {0, 0, 5120, 2800}, {1080, 1920}}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
