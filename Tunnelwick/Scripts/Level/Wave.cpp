/*
 * Scales a wave's enemies by a difficulty factor and estimates the wave's net worth at such a
 * factor.
 */
#include "Tunnelwick/Scripts/Level/Wave.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/Elements/Food.h"

namespace Tunnelwick::Level {
namespace {

// Clamped while still a double, because casting a value outside int's range is undefined.
int FloorToInt(float x) {
  double f = std::floor(static_cast<double>(x));
  return static_cast<int>(std::clamp<double>(f, INT_MIN, INT_MAX));
}

}  // namespace

void Wave::SetDifficulty(float difficulty) {
  for (const auto& enemy : enemies) enemy->MultiplyPower(difficulty);
}

int Wave::GetPossibleWaveResult(float difficulty) const {
  // Summed wide: a tuning estimate should not wrap on large values.
  std::int64_t result = 0;
  for (const auto& food : foods) result += food->value;
  // Rounded down per enemy: two of power 5 at 1.3 subtract 6 each, 12 rather than 13.
  for (const auto& enemy : enemies) result -= FloorToInt(enemy->Power() * difficulty);
  return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

}  // namespace Tunnelwick::Level
