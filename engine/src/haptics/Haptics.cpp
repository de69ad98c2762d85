/*
 * Forwards haptic emphasis to a device it owns, which must not be null; requests made while
 * inactive are dropped, not queued.
 */
#include "engine/haptics/Haptics.h"

#include "engine/core/Assert.h"

namespace engine {

Haptics::Haptics(std::unique_ptr<HapticDevice> device) : _device(std::move(device)) {
  ENGINE_ASSERT(_device != nullptr, "Haptics needs a haptic device");
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
  if (_active) _device->PlayEmphasis(amplitude, frequency);
}

}  // namespace engine
