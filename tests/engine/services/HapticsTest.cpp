/*
 * Checks that the haptics switch decides which pulses reach the device, and that the SDL backend
 * turns amplitude and frequency into a controller's two rumble strengths. The switch is tested
 * against a recording device, the backend against a virtual controller whose hook stores what SDL
 * sends. Tests that read those stored values skip when the backend reports a controller of another
 * name.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/backends/null/RecordingHapticDevice.h"
#include "engine/backends/sdl/SdlControllerHapticDevice.h"
#include "engine/haptics/Haptics.h"

using namespace engine;

namespace {

TEST(HapticsTest, TheSwitchIsOnAtStartAndSilencesPulsesWhileOff) {
  auto device = std::make_unique<RecordingHapticDevice>();
  // Ownership moves into haptics on the next line, so this pointer is kept to read the pulses
  // afterwards.
  RecordingHapticDevice* recorded = device.get();
  Haptics haptics(std::move(device));
  EXPECT_TRUE(haptics.HapticsActive());
  haptics.PlayEmphasis(0.2f, 0.15f);
  haptics.SetHapticsActive(false);
  haptics.PlayEmphasis(0.1f, 0.05f);
  haptics.SetHapticsActive(true);
  haptics.PlayEmphasis(0.05f, 0.05f);
  // The pulse played while the switch was off is dropped, not queued, so the second entry is the
  // 0.05 one.
  ASSERT_EQ(recorded->pulses().size(), 2u);
  EXPECT_EQ(recorded->pulses()[0].amplitude, 0.2f);
  EXPECT_EQ(recorded->pulses()[1].frequency, 0.05f);
}

// A virtual controller stands in for a real one: SDL calls its rumble hook.
struct VirtualPad {
  struct Rumble {
    Uint16 low, high;
  };
  std::vector<Rumble> rumbles;
  int index = -1;

  VirtualPad() {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc desc;
    // Hooks not set below stay null instead of holding garbage that SDL might call.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    // SDL hands this address back to the hook, so the pad must not be copied or moved while
    // attached.
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
      return 0;
    };
    index = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualPad() {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

TEST(SdlControllerHapticDeviceTest, WithoutAControllerAPulseDoesNothing) {
  SdlControllerHapticDevice device;
  if (!device.controllerName().empty()) GTEST_SKIP() << "a real controller is attached";
  device.PlayEmphasis(0.2f, 0.15f);
}

TEST(SdlControllerHapticDeviceTest, APulseRumblesTheAttachedController) {
  SdlControllerHapticDevice device;
  VirtualPad pad;  // plugged in after the backend started
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  if (device.controllerName() != "Test pad") GTEST_SKIP() << "a real controller is attached";
  device.PlayEmphasis(0.2f, 0.25f);
  device.PlayEmphasis(1.0f, 0.0f);
  ASSERT_EQ(pad.rumbles.size(), 2u);
  // Frequency splits the amplitude between the motors: 0.2 * 0.75 = 0.15 of full scale goes to
  // low, about 9830, and 0.2 * 0.25 = 0.05 to high, about 3277.
  EXPECT_NEAR(pad.rumbles[0].low, 0.2 * 0.75 * 0xFFFF, 2);
  EXPECT_NEAR(pad.rumbles[0].high, 0.2 * 0.25 * 0xFFFF, 2);
  EXPECT_EQ(pad.rumbles[1].low, 0xFFFF);
  EXPECT_EQ(pad.rumbles[1].high, 0);
}

TEST(SdlControllerHapticDeviceTest, OutOfRangeValuesAreClamped) {
  SdlControllerHapticDevice device;
  VirtualPad pad;
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  if (device.controllerName() != "Test pad") GTEST_SKIP() << "a real controller is attached";
  device.PlayEmphasis(3.0f, -1.0f);
  ASSERT_EQ(pad.rumbles.size(), 1u);
  // 3.0 is held to 1 and -1.0 to 0, which puts full strength on low and none on high.
  EXPECT_EQ(pad.rumbles[0].low, 0xFFFF);
  EXPECT_EQ(pad.rumbles[0].high, 0);
}

}  // namespace
