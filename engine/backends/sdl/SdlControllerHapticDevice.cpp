/*
 * Turns an emphasis pulse into one timed rumble of a controller's two motors. Both public calls
 * fetch the handle through Impl::Controller(), which may close a detached controller and open
 * another, so a handle must not be kept from one call to the next. If the SDL subsystem did not
 * start, that lookup gives null.
 */
#include "SdlControllerHapticDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

struct SdlControllerHapticDevice::Impl {
  bool subsystem = false;
  SDL_GameController* controller = nullptr;

  // Keeps the open controller while it is attached, else opens the first one SDL lists.
  SDL_GameController* Controller() {
    if (!subsystem) return nullptr;
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    if (controller) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
    }
    SDL_GameControllerUpdate();  // notices controllers plugged in since the last look
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      // Joystick indices also count devices that SDL has no game controller mapping for.
      if (!SDL_IsGameController(i)) continue;
      controller = SDL_GameControllerOpen(i);
      if (controller) break;
    }
    return controller;
  }
};

SdlControllerHapticDevice::SdlControllerHapticDevice() : _impl(std::make_unique<Impl>()) {
  _impl->subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!_impl->subsystem) Log::Warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
}

SdlControllerHapticDevice::~SdlControllerHapticDevice() {
  // The handle is closed while the subsystem that owns it is still running.
  if (_impl->controller) SDL_GameControllerClose(_impl->controller);
  if (_impl->subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlControllerHapticDevice::PlayEmphasis(float amplitude, float frequency) {
  SDL_GameController* gc = _impl->Controller();
  if (!gc) return;
  // std::clamp would let NaN through to the integer cast; infinity also becomes 0 here, not 1.
  auto clamp01 = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  float a = clamp01(amplitude);
  float f = clamp01(frequency);
  // Amplitude 1 and frequency 0.25 give 49151 for the low motor and 16384 for the high one.
  auto motor = [](float strength) { return static_cast<Uint16>(std::lround(strength * 0xFFFF)); };
  // A controller without rumble refuses; the pulse is then simply not felt.
  SDL_GameControllerRumble(gc, motor(a * (1.0f - f)), motor(a * f), kPulseMilliseconds);
}

std::string SdlControllerHapticDevice::controllerName() {
  SDL_GameController* gc = _impl->Controller();
  const char* name = gc ? SDL_GameControllerName(gc) : nullptr;
  return name ? name : "";
}

}  // namespace engine
