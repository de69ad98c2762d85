#include "Quillmere/QMScreenManager/Scripts/Components/PositionByScreen.h"

#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Quillmere::QMScreenManager::Components {

void PositionByScreen::PositionObject() { PositionObject(ScreenManager::WorldWidth(), ScreenManager::WorldHeight()); }

void PositionByScreen::PositionObject(float width, float height) {
  engine::Vector3 at = transform()->position();
  const int selected = static_cast<int>(axis);
  if (selected & static_cast<int>(Axis::X))
    at.x = static_cast<float>(_pixelOffset.x) / _pixelPerUnit + _positionRatio.x * width * 0.5f;
  if (selected & static_cast<int>(Axis::Y))
    at.y = static_cast<float>(_pixelOffset.y) / _pixelPerUnit + _positionRatio.y * height * 0.5f;
  at.z = 0.0f;
  transform()->SetPosition(at);
}

void PositionByScreen::Start() {
  ScreenManager* manager = ScreenManager::Instance();
  if (!manager) {
    engine::Log::Error("PositionByScreen on " + gameObject()->name() + ": no screen manager in the scene");
    return;
  }
  PositionObject();
  _worldSize.Follow(*manager, this,
                    static_cast<void (PositionByScreen::*)(float, float)>(&PositionByScreen::PositionObject));
}

void PositionByScreen::OnDestroy() { _worldSize.Reset(); }

}  // namespace Quillmere::QMScreenManager::Components
