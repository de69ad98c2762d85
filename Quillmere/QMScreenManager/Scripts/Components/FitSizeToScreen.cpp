#include "Quillmere/QMScreenManager/Scripts/Components/FitSizeToScreen.h"

#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Quillmere::QMScreenManager::Components {
namespace {

// UI units a world unit; the same as PositionByScreen's default PixelPerUnit.
constexpr float kUnitsPerWorldUnit = 100.0f;

}  // namespace

void FitSizeToScreen::OnScreenSizeChange(float width, float height) {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  engine::Vector2 size = rect->sizeDelta();
  const int axis = static_cast<int>(selectedAxis);
  if (axis & static_cast<int>(Axis::X)) {
    float share = _fitRatio.x * width * kUnitsPerWorldUnit;
    if (share > 0.0f) size.x = share * _multiplier.x;
  }
  if (axis & static_cast<int>(Axis::Y)) {
    float share = _fitRatio.y * height * kUnitsPerWorldUnit;
    if (share > 0.0f) size.y = share * _multiplier.y;
  }
  rect->SetSizeDelta(size);
}

void FitSizeToScreen::Start() {
  if (!dynamic_cast<engine::RectTransform*>(transform())) {
    engine::Log::Error("FitSizeToScreen on " + gameObject()->name() + ": not a UI rectangle");
    return;
  }
  ScreenManager* manager = ScreenManager::Instance();
  if (!manager) {
    engine::Log::Error("FitSizeToScreen on " + gameObject()->name() + ": no screen manager in the scene");
    return;
  }
  OnScreenSizeChange(ScreenManager::WorldWidth(), ScreenManager::WorldHeight());
  _worldSize.Follow(*manager, this, &FitSizeToScreen::OnScreenSizeChange);
}

void FitSizeToScreen::OnDestroy() { _worldSize.Reset(); }

}  // namespace Quillmere::QMScreenManager::Components
