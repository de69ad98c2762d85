#include "Quillmere/QMScreenManager/Scripts/Components/FitScaleToScreen.h"

#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Quillmere::QMScreenManager::Components {

void FitScaleToScreen::OnScreenWorldSizeChange(float width, float height) {
  engine::Vector3 scale = transform()->localScale();
  const int axis = static_cast<int>(selectedAxis);
  if (axis & static_cast<int>(Axis::X)) {
    float share = _fitRatio.x * width;
    if (share > 0.0f) scale.x = share * _multiplier.x;
  }
  if (axis & static_cast<int>(Axis::Y)) {
    float share = _fitRatio.y * height;
    if (share > 0.0f) scale.y = share * _multiplier.y;
  }
  scale.z = 0.0f;
  transform()->SetLocalScale(scale);
}

void FitScaleToScreen::Start() {
  ScreenManager* manager = ScreenManager::Instance();
  if (!manager) {
    engine::Log::Error("FitScaleToScreen on " + gameObject()->name() + ": no screen manager in the scene");
    return;
  }
  OnScreenWorldSizeChange(ScreenManager::WorldWidth(), ScreenManager::WorldHeight());
  _worldSize.Follow(*manager, this, &FitScaleToScreen::OnScreenWorldSizeChange);
}

void FitScaleToScreen::OnDestroy() { _worldSize.Reset(); }

}  // namespace Quillmere::QMScreenManager::Components
