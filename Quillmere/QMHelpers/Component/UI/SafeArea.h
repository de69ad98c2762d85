#pragma once
// Keeps a UI panel inside the screen's safe area (what notches, rounded corners and system bars
// leave free): its anchors are set to the safe area measured against its canvas's pixel
// rectangle, at its creation step and whenever the safe area changes; its offsets are left alone.
//
// The instances share one registry, which lives as long as the engine (it outlives a scene
// reload). The oldest live instance watches the screen once a frame, in this order: the
// orientation (on a mobile platform only; it records the size too), the safe area (an exact
// comparison; every panel re-fits, no event) and the resolution (the event, no re-fit).
#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/display/Display.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Quillmere::QMHelpers::Component::UI {

class SafeArea : public engine::Behaviour {
 public:
  // Set in the scene: the canvas whose pixel rectangle the anchors are measured against.
  engine::Ref<engine::Canvas> canvas;

  // Raised on a change of resolution, or of orientation on a mobile platform. It lives as long
  // as the engine: a listener keeps the Connection of Connect() as a member, so that it is
  // removed when its object goes.
  static engine::Event<>& OnResolutionOrOrientationChanged();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Shared;
  static Shared& State();

  void ApplySafeArea();
  static void OrientationChanged();
  static void SafeAreaChanged();
  static void ResolutionChanged();

  engine::Ref<engine::RectTransform> _safeAreaRect;
};

}  // namespace Quillmere::QMHelpers::Component::UI
