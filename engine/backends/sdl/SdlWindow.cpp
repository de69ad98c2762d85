/*
 * Opens an SDL window and, on each Step, drains SDL's event queue into the InputSystem, applies
 * any waiting vertical sync change and reports a changed size to the Display. Positions are queued
 * in drawable pixels with y up, so mouse and touch both convert through drawableSize. The renderer
 * is looked up from the window at each use rather than stored, so it may be created after the
 * window; until then a vertical sync setting stays pending. The window holds one reference on
 * SDL's video subsystem from Open to its destructor.
 */
#include "SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/display/Display.h"
#include "engine/display/DisplaySettings.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Share of each side of the usable area that the window leaves for its frame and title bar.
constexpr float kFrameMargin = 0.1f;
constexpr Rect kUnknownDesktop{0.0f, 0.0f, 1024.0f, 768.0f};

// Whether SDL_VIDEODRIVER (a comma-separated list) names `driver`.
bool DriverRequested(std::string_view driver) {
  // The list is compared name by name, so a partial name does not match: in "x11,offscreen", "x11"
  // is tried first, then four characters are dropped and "offscreen" is tried.
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!hint) return false;
  std::string_view list(hint);
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    if (list.substr(0, comma) == driver) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

Rect UsableDesktop() {
  SDL_Rect r;
  // The full display bounds are asked for only when the usable ones fail; the fixed size serves
  // when both do.
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return kUnknownDesktop;
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string& error) {
  // SDL counts these initialisations, so each later failure path gives this one back; on success
  // the destructor does.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: SDL's video did not start (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Without a display SDL quietly opens an invisible offscreen window; a player would see nothing.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !DriverRequested(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display: SDL found none and fell back to its '" + driver + "' driver";
    return nullptr;
  }
  // A requested size is taken as it is, without fitting it to the desktop.
  Vector2Int size = options.size ? *options.size : FitPortrait(UsableDesktop());
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                        size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // The error text is built before the subsystem is shut down, since later SDL calls may replace
    // the message.
    error = std::string("no window could be opened on the '") + driver + "' display (" + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

SdlWindow::~SdlWindow() {
  // The settings callback captures this object and reaches for its window, so it is cut off before
  // the window goes.
  _settingsConnection.Disconnect();
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The margin leaves 921.6 by 691.2 of a 1024 by 768 desktop. The height is then capped by that
// room, by the height whose matching width still fits, and by the reference height, so the window
// never opens taller than the reference.
Vector2Int SdlWindow::FitPortrait(Rect usable) {
  float width = usable.width * (1.0f - kFrameMargin);
  float height = usable.height * (1.0f - kFrameMargin);
  float aspect = static_cast<float>(kReferenceSize.x) / static_cast<float>(kReferenceSize.y);
  height = std::min({height, width / aspect, static_cast<float>(kReferenceSize.y)});
  height = std::max(height, 1.0f);
  int h = static_cast<int>(height);
  // The width is derived from the height already cut to a whole number, which keeps the
  // proportions within the rounding of the width alone.
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * aspect))), h};
}

Vector2Int SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  if (SDL_Renderer* renderer = SDL_GetRenderer(_window); !renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
    SDL_GetWindowSizeInPixels(_window, &w, &h);
  return {w, h};
}

void SdlWindow::Step(Phase) {
  InputSystem& input = engine().Get<InputSystem>();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, input);
  TryApplyVSync();
  // Events are drained first, so several resizes in one step reach the Display once. While
  // minimised the flag stays set and the size is delivered after the window returns.
  if (_sizeChanged && !_minimized) {
    _sizeChanged = false;
    engine().Get<Display>().SetPixelSize(drawableSize());
  }
}

void SdlWindow::Handle(const SDL_Event& event, InputSystem& input) {
  switch (event.type) {
    case SDL_QUIT: _quitRequested = true; return;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window.event); return;
    case SDL_KEYDOWN:
      // The scancode stands for the key's physical position, whatever the keyboard layout prints
      // there.
      if (!event.key.repeat && (event.key.keysym.sym == SDLK_F1 || event.key.keysym.scancode == SDL_SCANCODE_GRAVE))
        _onDeveloperKey.Raise();
      return;
    // SDL also reports each touch as a mouse (SDL_TOUCH_MOUSEID); the touch itself is what counts.
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) input.QueueMouseMove(MouseToPixels(event.motion.x, event.motion.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      // The move goes in ahead of the button, so the press or release happens at its own position.
      input.QueueMouseMove(MouseToPixels(event.button.x, event.button.y));
      input.QueueMouseButton(event.type == SDL_MOUSEBUTTONDOWN);
      return;
    // And, when asked to, each mouse as a touch (SDL_MOUSE_TOUCHID): the mouse is finger 0 already.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = event.tfinger;
      if (t.touchId == SDL_MOUSE_TOUCHID) return;
      Vector2Int px = drawableSize();
      // SDL gives touches as fractions of the window with y down: a y of 0.25 on 1600 pixels
      // becomes 1200.
      Vector2 position{t.x * static_cast<float>(px.x), (1.0f - t.y) * static_cast<float>(px.y)};
      if (event.type == SDL_FINGERDOWN) {
        input.QueueFingerDown(FingerFor(t.touchId, t.fingerId, true), position);
      } else if (int id = FingerFor(t.touchId, t.fingerId, false); id > 0) {
        // A finger that went down before the window saw it is not ours to follow.
        if (event.type == SDL_FINGERMOTION) {
          input.QueueFingerMove(id, position);
        } else {
          input.QueueFingerUp(id, position);
          // The id is freed only after the finger's release is queued under it.
          ReleaseFinger(t.touchId, t.fingerId);
        }
      }
      return;
    }
    default: return;
  }
}

void SdlWindow::HandleWindowEvent(std::uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED: _minimized = true; return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      _minimized = false;
      _sizeChanged = true;
      return;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: _sizeChanged = true; return;
    case SDL_WINDOWEVENT_CLOSE: _quitRequested = true; return;
    default: return;
  }
}

Vector2 SdlWindow::MouseToPixels(int x, int y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  Vector2Int px = drawableSize();
  // On a high-DPI screen a window unit covers several pixels.
  float sx = w > 0 ? static_cast<float>(px.x) / static_cast<float>(w) : 1.0f;
  float sy = h > 0 ? static_cast<float>(px.y) / static_cast<float>(h) : 1.0f;
  // For a 400 by 800 window with an 800 by 1600 drawable, the point (100, 200) becomes (200,
  // 1200).
  return {static_cast<float>(x) * sx, static_cast<float>(px.y) - static_cast<float>(y) * sy};
}

int SdlWindow::FingerFor(std::int64_t touch, std::int64_t finger, bool add) {
  for (const Finger& f : _fingers)
    if (f.touch == touch && f.finger == finger) return f.id;
  // 0 means the finger is not known, which cannot clash with a real id.
  if (!add) return 0;
  // The smallest id not in use, from 1: 0 is the mouse.
  int id = 1;
  while (std::any_of(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  _fingers.push_back({touch, finger, id});
  return id;
}

void SdlWindow::ReleaseFinger(std::int64_t touch, std::int64_t finger) {
  std::erase_if(_fingers, [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
}

// The callback keeps a reference to the settings, so they must outlive the connection. Calling it
// once here puts the present values into effect without waiting for a change.
void SdlWindow::FollowSettings(DisplaySettings& settings) {
  auto apply = [this, &settings] {
    if (settings.sleepTimeout() == DisplaySettings::kNeverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();  // SDL holds it off from the start unless told otherwise
    _pendingVSync = settings.vSyncCount() > 0;
    TryApplyVSync();
  };
  _settingsConnection = settings.OnChanged().Connect(apply);
  apply();
}

void SdlWindow::TryApplyVSync() {
  if (!_pendingVSync) return;
  SDL_Renderer* renderer = SDL_GetRenderer(_window);
  if (!renderer) return;
  bool on = *_pendingVSync;
  // Cleared before the attempt, so a refusal is logged once instead of on every Step.
  _pendingVSync.reset();
  if (SDL_RenderSetVSync(renderer, on ? 1 : 0) != 0)
    Log::Warning(std::string("Vertical sync cannot be switched ") + (on ? "on" : "off") + ": " + SDL_GetError());
}

}  // namespace engine
