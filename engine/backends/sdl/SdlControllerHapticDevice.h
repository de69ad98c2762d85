#pragma once
// Haptics on an attached game controller, through SDL's rumble. The first controller SDL finds is
// used; one attached later, or after the first was unplugged, is picked up at the next pulse.
// With no controller a pulse does nothing.
//
// A pulse rumbles for kPulseMilliseconds; SDL ends it in its joystick update, which the app's
// event pump runs.
#include <memory>
#include <string>

#include "engine/haptics/HapticDevice.h"

namespace engine {

class SdlControllerHapticDevice final : public HapticDevice {
 public:
  static constexpr unsigned kPulseMilliseconds = 80;

  SdlControllerHapticDevice();
  ~SdlControllerHapticDevice() override;
  SdlControllerHapticDevice(const SdlControllerHapticDevice&) = delete;
  SdlControllerHapticDevice& operator=(const SdlControllerHapticDevice&) = delete;

  // The amplitude drives both motors; the frequency shifts it from the low-frequency (heavy)
  // motor to the high-frequency (sharp) one.
  void PlayEmphasis(float amplitude, float frequency) override;

  // The name of the controller in use; empty when none is attached.
  std::string controllerName();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
