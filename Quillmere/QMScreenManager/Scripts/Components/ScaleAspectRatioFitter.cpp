/*
 * Rewrites a transform's local scale from one driving axis. Start launches FitAfterAFrame, which
 * applies the proportions once and then subscribes, so that later world-size events lead back to
 * Apply; OnDestroy ends the subscription.
 */
#include "Quillmere/QMScreenManager/Scripts/Components/ScaleAspectRatioFitter.h"

#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Quillmere::QMScreenManager::Components {

void ScaleAspectRatioFitter::OnScreenWorldSizeChange(float, float) { Apply(); }

void ScaleAspectRatioFitter::Apply() {
  // The driving axis is written back unchanged, so repeated calls do not drift: with XControlsYZ,
  // x = 2, yRatio = 0.5 and zRatio = 1 give (2, 1, 2) every time.
  engine::Vector3 s = transform()->localScale();
  switch (aspectMode) {
    case AspectMode::XControlsYZ: s = {s.x, s.x * yRatio, s.x * zRatio}; break;
    case AspectMode::YControlsXZ: s = {s.y * xRatio, s.y, s.y * zRatio}; break;
    case AspectMode::ZControlsXY: s = {s.z * xRatio, s.z * yRatio, s.z}; break;
    default: return;
  }
  transform()->SetLocalScale(s);
}

void ScaleAspectRatioFitter::Start() {
  if (!ScreenManager::Instance()) {
    engine::Log::Error("ScaleAspectRatioFitter on " + gameObject()->name() + ": no screen manager in the scene");
    return;
  }
  StartCoroutine(FitAfterAFrame());
}

engine::Routine ScaleAspectRatioFitter::FitAfterAFrame() {
  co_yield nullptr;
  ScreenManager* manager = ScreenManager::Instance();
  // Looked up again because the manager seen in Start may have gone during the waited frame.
  if (!manager) co_return;
  Apply();
  _worldSize.Follow(*manager, this, &ScaleAspectRatioFitter::OnScreenWorldSizeChange);
}

void ScaleAspectRatioFitter::OnDestroy() { _worldSize.Reset(); }

}  // namespace Quillmere::QMScreenManager::Components
