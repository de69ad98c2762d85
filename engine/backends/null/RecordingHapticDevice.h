#pragma once
// Headless haptics backend: records every pulse it is asked for.
#include <vector>

#include "engine/haptics/HapticDevice.h"

namespace engine {

class RecordingHapticDevice final : public HapticDevice {
 public:
  struct Pulse {
    float amplitude;
    float frequency;
  };

  void PlayEmphasis(float amplitude, float frequency) override { _pulses.push_back({amplitude, frequency}); }

  const std::vector<Pulse>& pulses() const { return _pulses; }
  void Clear() { _pulses.clear(); }

 private:
  std::vector<Pulse> _pulses;
};

}  // namespace engine
