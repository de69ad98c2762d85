/*
 * Derives the visible world size from one camera projection and announces screen changes.
 * LateUpdate compares the current pixel size with the recorded one and calls Announce on a
 * difference; Announce records the size and then raises the pixel event before the world event.
 * The static functions reach the instance through Current, which asserts that there is one.
 */
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Assert.h"
#include "engine/display/Screen.h"
#include "engine/render/Camera.h"

namespace Quillmere::QMScreenManager {
namespace {

// A camera that shows nothing puts the edge point on the centre; its size is 0, not infinite.
float InverseOrZero(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

}  // namespace

engine::Vector2Int& ScreenManager::LastScreenResolution() {
  engine::Engine* current = engine::Engine::Current();
  ENGINE_ASSERT(current != nullptr, "ScreenManager: the screen size needs a running engine");
  return current->Local<LastSize>().pixels;
}

engine::Vector2Int ScreenManager::ScreenResolution() { return LastScreenResolution(); }

void ScreenManager::SetMainCamera(engine::Camera* camera) { _mainCamera = camera; }

ScreenManager& ScreenManager::Current() {
  ScreenManager* manager = Instance();
  ENGINE_ASSERT(manager != nullptr, "ScreenManager: no screen manager in the loaded scenes");
  return *manager;
}

engine::Camera* ScreenManager::Camera() { return Current()._mainCamera.Get(); }

engine::Vector3 ScreenManager::EdgeViewportPoint() const {
  ENGINE_ASSERT(_mainCamera, "ScreenManager: mainCamera is not set");
  engine::Vector3 at = _mainCamera->transform()->position();
  return _mainCamera->WorldToViewportPoint({at.x + 1.0f, at.y + 1.0f, at.z});
}

// One world unit covers 1 / width of the viewport, so the edge point's distance from the centre
// (0.5) is inverted: a view 10 units wide puts it at 0.6, and 1 / 0.1 gives 10.
float ScreenManager::WorldWidth() { return InverseOrZero(Current().EdgeViewportPoint().x - 0.5f); }

float ScreenManager::WorldHeight() { return InverseOrZero(Current().EdgeViewportPoint().y - 0.5f); }

float ScreenManager::ReferenceRatio() {
  return static_cast<float>(std::max(_referenceResolution.x, _referenceResolution.y)) / 200.0f;
}

engine::Vector3 ScreenManager::GetScreenWorldPosition(engine::Vector2 ratio) {
  return GetScreenWorldPosition(ratio, 0.0f, 0.0f);
}

engine::Vector3 ScreenManager::GetScreenWorldPosition(engine::Vector2 ratio, engine::Vector2 offset) {
  return GetScreenWorldPosition(ratio, offset.x, offset.y);
}

engine::Vector3 ScreenManager::GetScreenWorldPosition(engine::Vector2 ratio, float offsetX, float offsetY) {
  // With a width of 10, ratio.x = 1 gives 5 plus the offset, and ratio.x = 0.5 gives the offset
  // alone.
  return {(ratio.x - 0.5f) * WorldWidth() + offsetX, (ratio.y - 0.5f) * WorldHeight() + offsetY, 0.0f};
}

void ScreenManager::HandleScreenRatio(float ratio) {
  ScreenManager& manager = Current();
  ENGINE_ASSERT(manager._mainCamera, "ScreenManager: mainCamera is not set");
  manager._mainCamera->SetOrthographicSize(ReferenceRatio() * ratio);
  manager.OnOrthographicSizeChange();
}

// Announces without comparing: the recorded size survives a scene reload, so an unchanged screen
// would otherwise leave the new scene's listeners without a first call.
void ScreenManager::Start() { Announce({engine::Screen::width(), engine::Screen::height()}); }

void ScreenManager::LateUpdate() {
  engine::Vector2Int now{engine::Screen::width(), engine::Screen::height()};
  if (now == LastScreenResolution()) return;
  Announce(now);
}

void ScreenManager::Announce(engine::Vector2Int pixelSize) {
  // Recorded before the events, so a handler that reads ScreenResolution gets the new size and the
  // next LateUpdate does not announce it again.
  LastScreenResolution() = pixelSize;
  OnScreenSizeChange(pixelSize);
  // Measured only when someone listens: a scene without listeners needs no camera yet.
  if (!OnScreenWorldSizeChange.empty()) OnScreenWorldSizeChange(WorldWidth(), WorldHeight());
}

}  // namespace Quillmere::QMScreenManager
