#pragma once
// The colony's floating label: the floor of its strength, shown only above a limit. It sits on
// its own object, apart from the ants, and the colony moves it to its centre.
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Tunnelwick::ColonySystem {

class ColonyPowerIndicator : public engine::Behaviour {
 public:
  engine::Ref<engine::TextMesh> power;  // the label; set in the template

  // Text := floor of `power`; the object is active exactly when powerShowLimit < power.
  void UpdatePower(float power, int powerShowLimit);
  // Places the object at (x, y, 0).
  void Move(engine::Vector2 position);

  // The floor as decimal digits, saturated to the 64-bit range (NaN reads 0), so a strength that
  // has run off to infinity cannot make the conversion undefined.
  static std::string FloorText(float power);
};

}  // namespace Tunnelwick::ColonySystem
