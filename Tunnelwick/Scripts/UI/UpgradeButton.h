#pragma once
// One entry of the upgrade shop. So far only what the main screen calls on it; the price, bonus,
// purchase and affordability join it here.
#include "engine/scene/Behaviour.h"

namespace Tunnelwick::UI {

class UpgradeButton : public engine::Behaviour {
 public:
  void CheckButtonAvailability() {}
};

}  // namespace Tunnelwick::UI
