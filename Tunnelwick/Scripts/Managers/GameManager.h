#pragma once
// The run's spine. When the scene loads it computes the upgrade effects, chooses the stage and its
// waves from the saved progression and prepares the main screen; StartGame spawns the player colony
// and places the first wave; late in each frame it checks the current wave's end line, saves the
// progression, raises the difficulty and places the next wave with its checkpoint, or on the
// stage's last wave the boss; EndGame ends the run once. The scene reload behind the end screen's
// continue button is the only reset.
//
// Saved values out of range are brought back into range where they are read: a wave past this
// run's list is played as its last wave (and written back, so that the progress bar and the next
// checkpoint agree), a wave index past the stage's list names its last template. PlayerDataHandler
// itself holds stages and waves at 1 or more, the wave index at -1 or more, levels at 0 or more.
#include <vector>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/ColonySystem/WayDrawer.h"
#include "Tunnelwick/Scripts/Elements/Checkpoint.h"
#include "Tunnelwick/Scripts/Level/Stage.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"

namespace Tunnelwick::Managers {

class GameManager : public Quillmere::QMHelpers::Base::Singleton<GameManager> {
 public:
  enum class State { NotStarted = 0, Playing = 1, BossFight = 2, End = 3 };

  // Set in the scene: the stages played after the first-play tutorial, in cycle order (at least
  // one, each with at least one wave and a boss).
  std::vector<Level::Stage> stages;
  // Shown only at a stage's first wave.
  engine::Ref<engine::GameObject> topBackground;
  // The checkpoint marker template.
  engine::Prefab checkpointRef;
  // The player colony's template, set in the scene; StartGame clones it.
  engine::Prefab playerColonyRef;
  // Gold gained in this run, shown on the end screen; zeroed when a run starts.
  int collectedGold = 0;

  // Until StartGame the template's colony (its inactive instance, which never runs), from then on
  // the spawned one; null once it is gone, never the template again.
  ColonySystem::PlayerColony* PlayerColony() const;
  // Stands in for StartGame's spawn, for scenes that bring their own colony.
  void SetPlayerColony(ColonySystem::PlayerColony* colony);
  ColonySystem::WayDrawer* WayDrawer() const { return _wayDrawer.Get(); }
  void SetWayDrawer(ColonySystem::WayDrawer* drawer) { _wayDrawer = drawer; }
  engine::Transform* PlayerSpawnPoint() const { return _playerSpawnPoint.Get(); }
  void SetPlayerSpawnPoint(engine::Transform* point) { _playerSpawnPoint = point; }
  float MealProductionRate() const { return _mealProductionRate; }
  void SetMealProductionRate(float value) { _mealProductionRate = value; }
  float GoldMultiplier() const { return _goldMultiplier; }
  void SetGoldMultiplier(float value) { _goldMultiplier = value; }
  float MealMultiplier() const { return _mealMultiplier; }
  void SetMealMultiplier(float value) { _mealMultiplier = value; }
  State GameState() const { return _gameState; }
  void SetGameState(State state) { _gameState = state; }

  // Run values other parts and tests read.
  const Level::Stage* CurrentStage() const { return _currentStage; }
  const std::vector<engine::Prefab>& CurrentWaves() const { return _currentWaves; }
  Level::Wave* CurrentWave() const { return _currentWave.Get(); }
  Level::Wave* PreviousWave() const { return _previousWave.Get(); }
  Elements::Checkpoint* CurrentCheckpoint() const { return _currentCheckpoint.Get(); }
  Elements::Checkpoint* PreviousCheckpoint() const { return _previousCheckpoint.Get(); }
  ColonySystem::EnemyColony* CurrentBoss() const { return _currentBoss.Get(); }

  // The start button's last step: the colony spawned, the first wave placed.
  void StartGame();
  // Once per run; a second call is ignored.
  void EndGame(bool isWin);
  // The player colony's late step, after its swarm step: moves the stage progress bar.
  void UpdateStageProgress();
  // The boss's wipe.
  void BossDefeated();
  void ResetCollectedGold() { collectedGold = 0; }

 protected:
  void OnAwake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void CalculateUpgrades();
  void CheckCurrentStage();
  // An empty prefab: the template at (saved wave - 1) of this run's waves.
  void InitializeWave(engine::Prefab wave);
  void CheckCheckpoint();

  engine::Ref<ColonySystem::PlayerColony> _playerColony;
  engine::Ref<ColonySystem::WayDrawer> _wayDrawer;
  engine::Ref<engine::Transform> _playerSpawnPoint;
  float _mealProductionRate = 0.0f;
  float _goldMultiplier = 0.0f;
  float _mealMultiplier = 0.0f;
  const Level::Stage* _currentStage = nullptr;
  std::vector<engine::Prefab> _currentWaves;
  engine::Ref<Level::Wave> _currentWave;
  engine::Ref<Level::Wave> _previousWave;
  engine::Ref<Elements::Checkpoint> _currentCheckpoint;
  engine::Ref<Elements::Checkpoint> _previousCheckpoint;
  engine::Ref<ColonySystem::EnemyColony> _currentBoss;
  engine::Connection _bossConnection;
  State _gameState = State::NotStarted;
  bool _colonySpawned = false;  // from StartGame (or SetPlayerColony) on, no fall-back to the template
  int _runStage = 1;            // the stage number the run's started notification carried
};

}  // namespace Tunnelwick::Managers
