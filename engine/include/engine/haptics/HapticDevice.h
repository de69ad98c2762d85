#pragma once
// What the haptics facility needs from a backend: one short emphasis pulse.

namespace engine {

class HapticDevice {
 public:
  virtual ~HapticDevice() = default;
  // `amplitude` is the strength and `frequency` the sharpness of the pulse, each 0..1.
  virtual void PlayEmphasis(float amplitude, float frequency) = 0;
};

}  // namespace engine
