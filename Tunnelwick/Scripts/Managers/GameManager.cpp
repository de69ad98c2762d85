#include "Tunnelwick/Scripts/Managers/GameManager.h"

// Placeholder bodies; the behaviour lands with this class's own change.
namespace Tunnelwick::Managers {
ColonySystem::PlayerColony* GameManager::PlayerColony() const { return _playerColony.Get(); }
void GameManager::StartGame() {}
void GameManager::EndGame(bool) {}
void GameManager::UpdateStageProgress() {}
void GameManager::BossDefeated() {}
void GameManager::OnAwake() {}
void GameManager::Start() {}
void GameManager::LateUpdate() {}
void GameManager::OnDestroy() {}
void GameManager::CalculateUpgrades() {}
void GameManager::CheckCurrentStage() {}
void GameManager::InitializeWave(engine::Prefab) {}
void GameManager::CheckCheckpoint() {}
}  // namespace Tunnelwick::Managers
