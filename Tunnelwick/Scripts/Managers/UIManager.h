#pragma once
// The game scene's screen controller. So far only the gold counter, which follows every write of
// the saved gold; the screens, buttons and HUD handles join it here.
#include <string>

#include "Quillmere/QMHelpers/Base/Singleton.h"

namespace Tunnelwick::Managers {

class UIManager : public Quillmere::QMHelpers::Base::Singleton<UIManager> {
 public:
  // What the gold counter shows; a plain string until the UI toolkit gives it a text label.
  std::string goldText;

  void UpdateGoldText(int gold) { goldText = std::to_string(gold); }
};

}  // namespace Tunnelwick::Managers
