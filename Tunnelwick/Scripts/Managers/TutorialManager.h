#pragma once
// The game's two tutorials and the tutorial stage. The first-play tutorial points the hand at the
// start button with every other lockable button locked, and keeps them locked until a run has
// been won; the first-upgrade tutorial then tops the gold up to one shop entry's price and points
// at the upgrade button and then at that entry, ending with the purchase. Each runs again at every
// load of the scene until its saved flag is set; the flags are its only memory.
//
// The run flow plays the tutorial stage instead of the normal stages until the first-play
// tutorial is done. The scene makes startButton and upgradeButton the main screen's own buttons,
// so the press the hand asks for also starts the run or opens the shop; the shop starts hidden.
#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "Tunnelwick/Scripts/Level/Stage.h"
#include "engine/scene/Object.h"
#include "engine/timing/Routine.h"

namespace engine {
class GameObject;
}

namespace Tunnelwick::UI {
class UpgradeButton;
}

namespace Tunnelwick::Managers {

class TutorialManager : public Quillmere::QMHelpers::Base::Singleton<TutorialManager> {
 public:
  using QMButton = Quillmere::QMHelpers::Component::UI::QMButton::QMButton;

  // Its waves are played in list order.
  const Level::Stage& TutorialStage() const { return _tutorialStage; }
  // Scene set-up.
  void SetTutorialStage(Level::Stage stage) { _tutorialStage = std::move(stage); }

  // Set in the scene.
  engine::Ref<QMButton> startButton;
  engine::Ref<QMButton> upgradeButton;
  engine::Ref<UI::UpgradeButton> tutorialUpgradeButton;
  // The tutorials begin once this is no longer active in the hierarchy (none: at once).
  engine::Ref<engine::GameObject> loadingScreen;

 protected:
  // Starts the routine that runs the tutorials not yet done, one after the other.
  void Start() override;

 private:
  engine::Routine RunTutorials();
  engine::Routine FirstPlayTutorial();
  engine::Routine FirstUpgradeTutorial();

  Level::Stage _tutorialStage;
};

}  // namespace Tunnelwick::Managers
