#pragma once
// The templates the game scene clones: ants, the player colony, enemy colonies and the boss, the
// waves of the level files with their elements (LevelElements.h), the checkpoint marker, the
// reward sprites and the small effects. Each is built from the scene's values; nothing here
// reads a file.
#include <memory>

#include "Tunnelwick/Scripts/Level/Stage.h"
#include "app/SceneData.h"
#include "engine/core/Color.h"
#include "engine/scene/Prefab.h"

namespace Tunnelwick::App {

class GamePrefabs {
 public:
  explicit GamePrefabs(std::shared_ptr<const SceneData> data);

  engine::Prefab PlayerColony() const { return _playerColony; }
  engine::Prefab Checkpoint() const { return _checkpoint; }
  // Stage definitions turned into stages of wave templates and a boss.
  Level::Stage MakeStage(const StageDef& def) const;

 private:
  engine::Prefab Ant(const AntValues& values, bool isBoss, const char* name) const;
  engine::Prefab Enemy(const EnemyValues& values, int ants, bool isBoss) const;
  engine::Prefab Wave(const WaveDef& def) const;
  // A short burst of sparks that ends on its own timer.
  engine::Prefab Burst(engine::Color color, int count, float speed, float size) const;
  engine::Prefab Reward(const FlightValues& flight, const char* name) const;

  std::shared_ptr<const SceneData> _data;
  engine::Prefab _playerColony, _checkpoint, _foodReward, _goldReward, _foodEffect, _rockEffect, _obstacleEffect;
};

}  // namespace Tunnelwick::App
