#pragma once
// The haptics facility: emphasis pulses through a backend, behind one global switch. The switch
// is on whenever the program starts and is not saved. Main thread only.
#include <memory>

#include "engine/haptics/HapticDevice.h"

namespace engine {

class Haptics {
 public:
  explicit Haptics(std::unique_ptr<HapticDevice> device);

  bool HapticsActive() const { return _active; }
  void SetHapticsActive(bool active) { _active = active; }

  // One pulse; nothing while the switch is off.
  void PlayEmphasis(float amplitude, float frequency);

  HapticDevice& device() { return *_device; }

 private:
  std::unique_ptr<HapticDevice> _device;
  bool _active = true;
};

}  // namespace engine
