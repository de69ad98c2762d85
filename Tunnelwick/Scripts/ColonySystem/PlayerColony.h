#pragma once
// The colony the player steers. So far only what the camera's follow reads of it: whether it is
// moving. The steering, the trail, the screen bounds and the hatching join it here, and with them
// IsMoving becomes the colony's own reading of its body's velocity and heading.
#include "Tunnelwick/Scripts/ColonySystem/Colony.h"

namespace Tunnelwick::ColonySystem {

class PlayerColony : public Colony {
 public:
  bool IsMoving() const { return _isMoving; }
  void SetIsMoving(bool value) { _isMoving = value; }

 private:
  bool _isMoving = false;
};

}  // namespace Tunnelwick::ColonySystem
