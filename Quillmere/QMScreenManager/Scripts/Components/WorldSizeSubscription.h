#pragma once
// A component's handler on ScreenManager::OnScreenWorldSizeChange: called with the visible
// world's width and height while its owner lives, removed by Reset (the owner's destroy step).
#include "Quillmere/QMScreenManager/Scripts/ScreenManager.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"

namespace Quillmere::QMScreenManager::Components {

class WorldSizeSubscription {
 public:
  template <typename T>
  void Follow(ScreenManager& manager, T* owner, void (T::*handler)(float, float)) {
    Reset();
    _manager = &manager;
    engine::Ref<T> self(owner);
    _token = manager.OnScreenWorldSizeChange += [self, handler](float width, float height) {
      if (self) (self.Get()->*handler)(width, height);
    };
  }
  void Reset() {
    if (ScreenManager* manager = _manager.Get()) manager->OnScreenWorldSizeChange -= _token;
    _manager = {};
    _token = 0;
  }

 private:
  engine::Ref<ScreenManager> _manager;
  engine::CallbackToken _token = 0;
};

}  // namespace Quillmere::QMScreenManager::Components
