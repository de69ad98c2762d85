#include "Tunnelwick/Scripts/Managers/UIManager.h"

// Placeholder bodies; the behaviour lands with this class's own change.
#include <string>
namespace Tunnelwick::Managers {
void UIManager::ShowGameScreen(bool) {}
void UIManager::UpdateGoldText(int gold) { if (goldText) goldText->SetText(std::to_string(gold)); }
void UIManager::CheckButtonAvailability() {}
void UIManager::ShowEndGame(bool) {}
void UIManager::Start() {}
void UIManager::OnStartButtonClicked() {}
void UIManager::OnUpgradeButtonClicked() {}
void UIManager::ShowSettings() {}
void UIManager::ShowUpgradeScreen(bool) {}
void UIManager::CheckGoldText() {}
}  // namespace Tunnelwick::Managers
