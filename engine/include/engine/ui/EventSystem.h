#pragma once
// The UI toolkit's event system: in the UI events phase of each frame (after input and physics,
// before Update) it lays out the canvases, hit-tests the touches of the InputSystem against them
// and delivers press, release, click and drag events (ui/EventHandlers.h). It reads no time, so it
// works the same while the game is paused (time scale 0).
//
// A hit is the topmost graphic under the finger that is a raycast target, enabled, on an active
// object and not destroyed, in the order canvases draw (a later sibling lies above an earlier one;
// a later canvas above an earlier one). A graphic with no handler above it (a full-screen blocker)
// takes the hit and swallows it.
//
// Drags reach world objects too: a finger that goes down on no UI element hands its drags to the
// world object under it that has a drag handler (on itself or a parent), hit on its enabled
// colliders, or on its drawn sprite's bounds where it has no collider, through the main camera; of
// several, the one nearest the camera along z, then the later in hierarchy order. World objects
// get drags only: no press, click or "pointer over UI".
//
// It answers the InputSystem's "pointer over UI" question: whether a finger's hit in this frame is
// a UI element (false for a finger that is not down). Without an InputSystem it only lays out.
#include <cstdint>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;

class EventSystem final : public EngineSystem {
 public:
  EventSystem() = default;
  ~EventSystem() override;

  bool StepsIn(Phase phase) const override { return phase == Phase::UIEvents; }
  void Step(Phase phase) override;
  void OnShutdown() override;

  // How far a finger moves from where it went down before a drag begins, screen pixels.
  float pixelDragThreshold() const { return _dragThreshold; }
  void SetPixelDragThreshold(float pixels) { _dragThreshold = pixels; }

  // The topmost raycast target under a screen point (pixels, y up), or nullptr (also without a
  // main camera). Uses the layout as it stands.
  GameObject* Raycast(Vector2 screenPosition) const;
  bool IsPointerOverUI(int pointerId) const;

  // Lays out every canvas now.
  void UpdateLayout();

  // Canvases call these from their enable and disable steps.
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);

 private:
  struct Pointer {
    PointerEventData data;
    bool seen = false;  // listed in this frame's touches
  };

  Pointer& PointerFor(int fingerId);
  void Press(PointerEventData& data);
  void Move(PointerEventData& data);
  void Release(PointerEventData& data, bool canceled);
  std::vector<Canvas*> SortedCanvases() const;
  // The object that takes the drags of a finger down at `world` on no UI element, or nullptr.
  GameObject* WorldDragTarget(Vector3 world) const;
  void InstallPointerOverUI();

  std::vector<Canvas*> _canvases;
  std::vector<Pointer> _pointers;
  std::uint64_t _nextSerial = 1;
  float _dragThreshold = 10.0f;
  bool _answering = false;  // the InputSystem asks this system whether a pointer is over UI
};

}  // namespace engine
