/*
 * Hands an address to SDL and turns its zero-on-success result into a bool, logging failures.
 */
#include "SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlUrlOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Error("Could not open '" + url + "': " + SDL_GetError());
  return false;
}

}  // namespace engine
