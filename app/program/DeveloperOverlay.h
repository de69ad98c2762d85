#pragma once
// Developer mode's view of the debug console: its options listed as a text label at the top of
// the main camera's view, shown and hidden with the developer key. Where nothing reaches a screen
// (no renderer, or a headless run) it also logs the list each time it is shown.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {
class DebugConsole;
}

namespace Tunnelwick::App {

class DeveloperOverlay final : public engine::Behaviour {
 public:
  static constexpr float kLineHeight = 0.42f;  // world units
  static constexpr float kMargin = 0.3f;       // world units below the view's top edge

  // `console` outlives the engine (it is a service).
  DeveloperOverlay(engine::DebugConsole& console, bool logWhenShown) : _console(console), _log(logWhenShown) {}

  bool shown() const { return _shown; }
  void SetShown(bool value);
  void Toggle() { SetShown(!_shown); }

  // What the label says: a title, then "Category: Option" per option in the order added.
  std::vector<std::string> Lines() const;

 protected:
  void Awake() override;
  // Follows the camera and options added since the last frame.
  void LateUpdate() override;

 private:
  void Refresh();

  engine::DebugConsole& _console;
  bool _log;
  bool _shown = false;
};

}  // namespace Tunnelwick::App
