#pragma once
// The game scene's screen controller: the main screen's start, upgrade and settings buttons, the
// switch between the game screen and the upgrade shop, the start of a run, the gold counter that
// follows every write of the saved gold, the hand-over of a run's end to the end screen, and the
// handles other parts use: stage title, progress bar, settings pop-up, auto-feed with its food
// bar, and the two HUD icons to which pickups fly. Every field is set in the scene.
#include <vector>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace Tunnelwick::UI {
class AntSpawner;
class EndGameController;
class SettingsController;
class StageProgressBar;
class UpgradeButton;
}  // namespace Tunnelwick::UI

namespace Tunnelwick::Managers {

class UIManager : public Quillmere::QMHelpers::Base::Singleton<UIManager> {
 public:
  using QMButton = Quillmere::QMHelpers::Component::UI::QMButton::QMButton;

  engine::Ref<QMButton> startButton;
  engine::Ref<QMButton> upgradeButton;
  // Shown with the game screen, hidden with the shop.
  engine::Ref<engine::GameObject> footerObject;
  std::vector<engine::Ref<UI::UpgradeButton>> upgradeButtons;
  engine::Ref<engine::GameObject> gameScreen;
  engine::Ref<engine::GameObject> upgradeScreen;
  engine::Ref<UI::SettingsController> settingsController;
  engine::Ref<UI::EndGameController> endGameController;
  engine::Ref<UI::StageProgressBar> stageProgressBar;
  engine::Ref<UI::AntSpawner> antSpawner;
  engine::Ref<engine::Text> stageText;
  // Targets of the flying gold and meal sprites.
  engine::Ref<engine::Transform> topGoldIcon;
  engine::Ref<engine::Transform> bottomFoodIcon;
  engine::Ref<QMButton> settingsButton;
  engine::Ref<engine::Text> goldText;

  // Game screen on, shop off (and the reverse); sets the food bar at once from the player colony
  // of the moment, if there is one; plays the button haptic.
  void ShowGameScreen(bool show);
  // The saved gold's counter; PlayerDataHandler calls it after every write.
  void UpdateGoldText(int gold);
  void CheckButtonAvailability();
  // Opens the end screen with the run's gold, then stops the auto-feed.
  void ShowEndGame(bool isWin);

 protected:
  void Start() override;

 private:
  void OnStartButtonClicked();
  void OnUpgradeButtonClicked();
  void ShowSettings();
  void ShowUpgradeScreen(bool show);
  void CheckGoldText();

  bool _started = false;  // two start clicks in one frame start one run
};

}  // namespace Tunnelwick::Managers
