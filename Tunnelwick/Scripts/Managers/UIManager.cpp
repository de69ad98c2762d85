/*
 * Turns button presses into screen changes and the start of a run. Start wires three buttons to
 * handlers and fills the gold counter from the saved value; later values come in through
 * UpdateGoldText. The start press shows the game screen, begins the auto-feed and hands over to
 * GameManager; ShowEndGame stops that feed again.
 */
#include "Tunnelwick/Scripts/Managers/UIManager.h"

#include <string>

#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/UI/AntSpawner.h"
#include "Tunnelwick/Scripts/UI/EndGameController.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "Tunnelwick/Scripts/UI/StageProgressBar.h"
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"

namespace Tunnelwick::Managers {

void UIManager::Start() {
  // Each listener holds this Ref and tests it, so a click that comes after the object is gone does
  // nothing.
  engine::Ref<UIManager> self(this);
  startButton->onClick.AddListener([self] {
    if (self) self->OnStartButtonClicked();
  });
  upgradeButton->onClick.AddListener([self] {
    if (self) self->OnUpgradeButtonClicked();
  });
  settingsButton->onClick.AddListener([self] {
    if (self) self->ShowSettings();
  });
  CheckGoldText();
}

void UIManager::OnStartButtonClicked() {
  if (_started) return;
  // Set before any other step and not cleared in this class, so one instance starts at most one
  // run.
  _started = true;
  ShowGameScreen(true);
  startButton->gameObject()->SetActive(false);
  upgradeButton->gameObject()->SetActive(false);
  antSpawner->gameObject()->SetActive(true);
  antSpawner->StartCoroutine(antSpawner->AutoFeedRoutine());
  stageProgressBar->gameObject()->SetActive(true);
  // Last, so that the game screen, the feed and the progress bar are already switched on when the
  // colony spawns and the first wave is placed.
  GameManager::Instance()->StartGame();
}

void UIManager::OnUpgradeButtonClicked() { ShowUpgradeScreen(true); }

void UIManager::ShowSettings() {
  stageText->gameObject()->SetActive(false);
  settingsController->ShowSettings();
  ConfigManager::Instance()->ButtonHaptic();
}

void UIManager::ShowGameScreen(bool show) {
  gameScreen->SetActive(show);
  upgradeScreen->SetActive(!show);
  footerObject->SetActive(show);
  stageText->gameObject()->SetActive(show);

  // Before StartGame this is the template's colony; after a wipe there is none, and the bar keeps
  // what it showed.
  if (ColonySystem::PlayerColony* colony = GameManager::Instance()->PlayerColony())
    antSpawner->antFoodProgressBar->Set(colony->FoodProgress());
  ConfigManager::Instance()->ButtonHaptic();
}

// Mirror of ShowGameScreen without the food bar: true here leaves the same four objects shown and
// hidden as false does there.
void UIManager::ShowUpgradeScreen(bool show) {
  gameScreen->SetActive(!show);
  upgradeScreen->SetActive(show);
  footerObject->SetActive(!show);
  stageText->gameObject()->SetActive(!show);
  ConfigManager::Instance()->ButtonHaptic();
}

void UIManager::CheckGoldText() { UpdateGoldText(Data::PlayerDataHandler::Gold()); }

// std::to_string: plain digits and a leading minus, no grouping, whatever the locale.
void UIManager::UpdateGoldText(int gold) {
  if (goldText) goldText->SetText(std::to_string(gold));
}

void UIManager::CheckButtonAvailability() {
  for (const auto& button : upgradeButtons) button->CheckButtonAvailability();
}

void UIManager::ShowEndGame(bool isWin) {
  endGameController->ShowEndGame(isWin, GameManager::Instance()->collectedGold);
  // The feed routine was started on the spawner, not on this object, so it has to be stopped
  // there.
  antSpawner->StopAllCoroutines();
}

}  // namespace Tunnelwick::Managers
