#pragma once
// Opens addresses in the system browser through SDL_OpenURL, which starts the platform's opener
// (xdg-open on Linux) with the address as its one argument, without a shell.
#include <string>

#include "engine/platform/UrlOpener.h"

namespace engine {

class SdlUrlOpener final : public UrlOpener {
 protected:
  bool Open(const std::string& url) override;
};

}  // namespace engine
