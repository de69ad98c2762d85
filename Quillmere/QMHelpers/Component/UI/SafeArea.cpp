/*
 * Fits panels to the safe area by rewriting their anchors, and reports screen changes through one
 * shared event. Awake registers each instance and fits it once. After that only the instance at
 * the front of the registry compares the screen with the shared last readings, so a change is
 * handled once however many panels exist. When that instance is destroyed, the next in line takes
 * over.
 */
#include "Quillmere/QMHelpers/Component/UI/SafeArea.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/display/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"

namespace Quillmere::QMHelpers::Component::UI {

struct SafeArea::Shared {
  // Every live instance in the order of their creation steps, each at most once.
  std::vector<engine::Ref<SafeArea>> safeAreas;
  engine::Signal<> onResolutionOrOrientationChanged;
  // Until the first Awake sets this, the readings below are placeholders; Update does not compare
  // them, as it acts only for a registered instance.
  bool screenChangeVarsInitialized = false;
  engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::LandscapeLeft;
  engine::Vector2 lastResolution{0.0f, 0.0f};
  engine::Rect lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
};

namespace {

engine::Vector2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

SafeArea::Shared& SafeArea::State() {
  engine::Engine* current = engine::Engine::Current();
  ENGINE_ASSERT(current != nullptr, "SafeArea needs a running engine");
  return current->Local<Shared>();
}

engine::Event<>& SafeArea::OnResolutionOrOrientationChanged() { return State().onResolutionOrOrientationChanged; }

// Anchors are fractions of the parent, so the result fits when the parent covers the canvas. A
// safe area at (0, 100) of 1000 x 1800 on a 1000 x 2000 canvas gives anchors from (0, 0.05) to (1,
// 0.95).
void SafeArea::ApplySafeArea() {
  engine::RectTransform* rect = _safeAreaRect.Get();
  if (!rect) return;
  engine::Canvas* reference = canvas.Get();
  if (!reference) {
    engine::Log::Error("SafeArea on " + gameObject()->name() + ": no canvas is set, so the panel is not fitted");
    return;
  }
  engine::Rect s = engine::Screen::safeArea();
  engine::Rect p = reference->pixelRect();
  // A canvas of no size has no shares to give.
  if (!(p.width > 0.0f) || !(p.height > 0.0f)) return;
  rect->SetAnchorMin({s.x / p.width, s.y / p.height});
  rect->SetAnchorMax({(s.x + s.width) / p.width, (s.y + s.height) / p.height});
}

void SafeArea::Awake() {
  Shared& shared = State();
  engine::Ref<SafeArea> self(this);
  if (std::find(shared.safeAreas.begin(), shared.safeAreas.end(), self) == shared.safeAreas.end())
    shared.safeAreas.push_back(self);
  _safeAreaRect = dynamic_cast<engine::RectTransform*>(transform());
  // Only the first instance takes the readings. A later one that overwrote them could hide a
  // change that Update has yet to report.
  if (!shared.screenChangeVarsInitialized) {
    shared.lastOrientation = engine::Screen::orientation();
    shared.lastResolution = ScreenSize();
    shared.lastSafeArea = engine::Screen::safeArea();
    shared.screenChangeVarsInitialized = true;
  }
  ApplySafeArea();
}

void SafeArea::Update() {
  Shared& shared = State();
  if (shared.safeAreas.empty() || shared.safeAreas.front().Get() != this) return;
  // OrientationChanged also records the size, so a turn from 1080 x 1920 to 1920 x 1080 raises the
  // event once: the resolution test below then finds nothing new.
  if (engine::Screen::isMobilePlatform() && engine::Screen::orientation() != shared.lastOrientation)
    OrientationChanged();
  // Done before the resolution test, so listeners to that event find the panels already re-fitted;
  // the orientation event above is raised before the re-fit.
  if (!SameRect(engine::Screen::safeArea(), shared.lastSafeArea)) SafeAreaChanged();
  if (ScreenSize() != shared.lastResolution) ResolutionChanged();
}

void SafeArea::OnDestroy() {
  Shared& shared = State();
  // Dead handles are dropped along with this instance's own entry.
  std::erase_if(shared.safeAreas, [this](const engine::Ref<SafeArea>& e) { return !e || e.Get() == this; });
}

void SafeArea::OrientationChanged() {
  Shared& shared = State();
  shared.lastOrientation = engine::Screen::orientation();
  shared.lastResolution = ScreenSize();
  shared.onResolutionOrOrientationChanged.Raise();
}

void SafeArea::SafeAreaChanged() {
  Shared& shared = State();
  shared.lastSafeArea = engine::Screen::safeArea();
  // Iterates over a copy, so a registry change during the re-fit cannot invalidate the loop; an
  // instance destroyed meanwhile yields null and is skipped.
  const std::vector<engine::Ref<SafeArea>> snapshot = shared.safeAreas;
  for (const engine::Ref<SafeArea>& entry : snapshot)
    if (SafeArea* area = entry.Get()) area->ApplySafeArea();
}

void SafeArea::ResolutionChanged() {
  Shared& shared = State();
  shared.lastResolution = ScreenSize();
  shared.onResolutionOrOrientationChanged.Raise();
}

}  // namespace Quillmere::QMHelpers::Component::UI
