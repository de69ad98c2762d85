#pragma once
// The program: it picks the backends the options call for, installs the platform services and
// the engine's systems, loads the scene and runs the main loop until the frames are done, the
// window closes or a stop signal comes; then it shuts down so that the saves are written.
//
// A window run takes time from the steady clock and paces itself to the display settings' target
// frame rate. A headless run steps a fixed 1/60 s per frame as fast as it can, from a fixed random
// seed, so that its frames (and screenshots) are the same on every run and every machine.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/program/AppOptions.h"
#include "app/program/TouchScript.h"

namespace engine {
class Engine;
class SdlWindow;
}  // namespace engine

namespace Tunnelwick::App {

class DeveloperOverlay;

class Application {
 public:
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;
  static constexpr std::uint32_t kHeadlessSeed = 1;

  explicit Application(AppOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The process's exit status: 0 when the run ended as asked, 1 when it could not start (no
  // display, no assets) or the screenshot could not be written.
  int Run();

 private:
  int Start();
  void Loop();
  void Shutdown();
  // The developer key: starts developer mode, then shows and hides its overlay.
  void ToggleDeveloperMode();

  AppOptions _options;
  std::optional<TouchScript> _touches;
  std::unique_ptr<engine::Engine> _engine;
  engine::SdlWindow* _window = nullptr;  // a system of _engine
  DeveloperOverlay* _overlay = nullptr;  // in _engine's persistent scene
  bool _drawn = false;                   // frames reach a screen or a screenshot
};

}  // namespace Tunnelwick::App
