#pragma once
// The root of a wave template: a stretch of level between a start line and an end line (local y;
// the level runs toward negative y, so EndY < StartY) holding enemy colonies, rocks and food, the
// wave's own children.
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace Tunnelwick::ColonySystem {
class EnemyColony;
}
namespace Tunnelwick::Elements {
class Food;
class Rock;
}  // namespace Tunnelwick::Elements

namespace Tunnelwick::Level {

class Wave : public engine::Behaviour {
 public:
  float StartY = 0.0f;
  float EndY = -10.0f;
  // Set in the template; no code reads it.
  engine::Ref<engine::SpriteRenderer> backgroundRef;
  // The wave's enemy colonies (not the boss), rocks and food: its own children.
  std::vector<engine::Ref<ColonySystem::EnemyColony>> enemies;
  std::vector<engine::Ref<Elements::Rock>> rocks;
  std::vector<engine::Ref<Elements::Food>> foods;

  // Each enemy colony, in list order, grows by `difficulty` once its first ants exist.
  void SetDifficulty(float difficulty);
  // For tuning: the food values minus floor(strength x difficulty) of every enemy colony.
  int GetPossibleWaveResult(float difficulty) const;
};

}  // namespace Tunnelwick::Level
