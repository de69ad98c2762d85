#pragma once
// The game's desktop window on SDL2, as an engine system. It opens a resizable, high-DPI-aware
// portrait window, reports its drawable size in pixels to the engine's Display, turns SDL's mouse
// and touch events into the InputSystem's raw events (pixels, y up), notes quit requests and the
// developer key, and applies the DisplaySettings that belong to a window: vertical sync through
// the window's renderer and the screen saver.
//
// It steps in the input phase and is installed before the InputSystem, so that what it queues is
// that frame's input. It draws nothing: the render device is made on window() by the assembler
// and must go before this system does (the engine destroys systems newest first).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class DisplaySettings;
class InputSystem;

class SdlWindow final : public EngineSystem {
 public:
  // The portrait screen the game is drawn for; the window keeps its aspect when it opens.
  static constexpr Vector2Int kReferenceSize{1080, 1920};

  struct Options {
    std::string title = "Tunnelwick";
    // The size in the desktop's window units; unset: FitPortrait of the desktop's usable area.
    std::optional<Vector2Int> size;
  };

  // Starts SDL's video and opens the window. nullptr when there is no display: SDL's video does
  // not start, SDL fell back to a headless driver (offscreen, dummy) that SDL_VIDEODRIVER did not
  // name, or no window can be made; `error` then says which in one line. The caller decides what
  // follows.
  static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& error);
  ~SdlWindow() override;

  // The largest window of the reference aspect inside `usable` (window units), leaving a tenth
  // of each side for the window's frame and never larger than the reference size.
  static Vector2Int FitPortrait(Rect usable);

  bool StepsIn(Phase phase) const override { return phase == Phase::Input; }
  // Pumps SDL's events into the InputSystem, then reports a changed drawable size to the Display
  // (none while the window is minimised). Both must be installed.
  void Step(Phase phase) override;

  // Owned by this system and alive as long as it is.
  SDL_Window* window() const { return _window; }
  // The drawable size in pixels: the renderer's output once the window has one.
  Vector2Int drawableSize() const;

  // Applies `settings` now and on every change, while this window lives. Vertical sync is on or
  // off (SDL cannot present every n-th blank); it waits for the window's renderer if there is none
  // yet. The screen saver is held off while the sleep timeout is kNeverSleep and left to the
  // system otherwise.
  void FollowSettings(DisplaySettings& settings);

  // The window was closed (or the system asked the program to quit).
  bool quitRequested() const { return _quitRequested; }
  // F1 or the backquote key (the key left of 1, whatever the layout) went down; raised in the
  // input phase, not for key repeats.
  Event<>& OnDeveloperKey() { return _onDeveloperKey; }

 private:
  explicit SdlWindow(SDL_Window* window) : _window(window) {}
  void Handle(const SDL_Event& event, InputSystem& input);
  void HandleWindowEvent(std::uint8_t event);
  // Window coordinates (y down) to drawable pixels with y up.
  Vector2 MouseToPixels(int x, int y) const;
  int FingerFor(std::int64_t touch, std::int64_t finger, bool add);
  void ReleaseFinger(std::int64_t touch, std::int64_t finger);
  void TryApplyVSync();

  struct Finger {
    std::int64_t touch;
    std::int64_t finger;
    int id;
  };

  SDL_Window* _window;
  bool _quitRequested = false;
  bool _minimized = false;
  bool _sizeChanged = true;  // the first step reports the size to the engine's Display
  std::optional<bool> _pendingVSync;
  std::vector<Finger> _fingers;
  Connection _settingsConnection;
  Signal<> _onDeveloperKey;
};

}  // namespace engine
