/*
 * Writes a colony's strength as whole digits, shows or hides the label's object and moves it.
 */
#include "Tunnelwick/Scripts/ColonySystem/ColonyPowerIndicator.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/scene/GameObject.h"

namespace Tunnelwick::ColonySystem {

std::string ColonyPowerIndicator::FloorText(float power) {
  if (std::isnan(power)) return "0";
  constexpr double top = 9223372036854775808.0;  // 2^63
  double f = std::floor(static_cast<double>(power));
  if (f >= top) return std::to_string(std::numeric_limits<std::int64_t>::max());
  // The bounds differ on purpose: 2^63 is one past the largest 64-bit value, while -2^63 itself
  // still fits.
  if (f < -top) return std::to_string(std::numeric_limits<std::int64_t>::min());
  return std::to_string(static_cast<std::int64_t>(f));
}

void ColonyPowerIndicator::UpdatePower(float power, int powerShowLimit) {
  if (engine::TextMesh* label = this->power.Get()) label->SetText(FloorText(power));
  // With a limit of 3, a strength of 3 stays hidden, while 3.5 is shown and reads "3".
  gameObject()->SetActive(static_cast<float>(powerShowLimit) < power);
}

void ColonyPowerIndicator::Move(engine::Vector2 position) { transform()->SetPosition({position.x, position.y, 0.0f}); }

}  // namespace Tunnelwick::ColonySystem
