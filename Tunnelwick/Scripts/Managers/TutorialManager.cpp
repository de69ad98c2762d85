#include "Tunnelwick/Scripts/Managers/TutorialManager.h"

#include "Quillmere/QMEffects/TutorialHand/Scripts/TutorialHand.h"
#include "Quillmere/QMHelpers/Methods/CoroutineHelper.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"
#include "engine/core/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Tunnelwick::Managers {
namespace {

using Data::PlayerDataHandler;
using Quillmere::QMEffects::TutorialHand::Scripts::TutorialHand;
using Quillmere::QMHelpers::Methods::CoroutineHelper;

// Size of the button's image in UI units (its own rectangle when it has no image).
engine::Vector2 ImageSize(const engine::Component& button) {
  engine::RectTransform* rect = nullptr;
  if (auto* image = button.GetComponent<engine::Image>()) rect = image->rectTransform();
  if (!rect) rect = dynamic_cast<engine::RectTransform*>(button.transform());
  if (!rect) return {};
  engine::Rect r = rect->rect();
  return {r.width, r.height};
}

// 400 UI units of button size give 1 world unit of offset.
constexpr float kUnitsPerOffset = 400.0f;

}  // namespace

void TutorialManager::Start() { StartCoroutine(RunTutorials()); }

engine::Routine TutorialManager::RunTutorials() {
  engine::Ref<engine::GameObject> screen = loadingScreen;
  CoroutineHelper::Condition loaded = [screen] { return !screen || !screen->activeInHierarchy(); };
  engine::Routine wait = CoroutineHelper::WaitUntil(loaded);
  co_yield std::move(wait);
  if (!PlayerDataHandler::IsFirstPlayTutorialDone()) {
    engine::Routine firstPlay = FirstPlayTutorial();
    co_yield std::move(firstPlay);
  }
  if (!PlayerDataHandler::IsFirstUpgradeTutorialDone()) {
    engine::Routine firstUpgrade = FirstUpgradeTutorial();
    co_yield std::move(firstUpgrade);
  }
}

engine::Routine TutorialManager::FirstPlayTutorial() {
  PlayerDataHandler::SetDifficulty(1.0f);
  QMButton::LockAll(true);
  co_yield nullptr;
  startButton->Lock(false);
  startButton->SetInteractable(true);
  engine::Vector2 size = ImageSize(*startButton);
  TutorialHand::SetRotation(180.0f);
  engine::Routine ask =
      TutorialHand::AskToTap(startButton.Get(), {-size.x / kUnitsPerOffset, size.y / kUnitsPerOffset, 0.0f}, 1.0f);
  co_yield std::move(ask);
  // Read from the store every frame: the run flow saves it when the first run is won, and the
  // wait does not depend on the time scale (the end screen pauses the game).
  CoroutineHelper::Condition won = [] { return PlayerDataHandler::IsFirstPlayTutorialDone(); };
  engine::Routine wait = CoroutineHelper::WaitUntil(won);
  co_yield std::move(wait);
  QMButton::LockAll(false);
}

engine::Routine TutorialManager::FirstUpgradeTutorial() {
  engine::Ref<QMButton> upgrade = upgradeButton;
  CoroutineHelper::Condition shown = [upgrade] { return upgrade && upgrade->gameObject()->activeInHierarchy(); };
  engine::Routine wait = CoroutineHelper::WaitUntil(shown);
  co_yield std::move(wait);

  int cost = tutorialUpgradeButton->GetCost();
  int gold = PlayerDataHandler::Gold();
  if (gold < cost) PlayerDataHandler::GainGold(cost - gold);

  QMButton::LockAll(true);
  co_yield nullptr;
  upgradeButton->Lock(false);
  upgradeButton->SetInteractable(true);
  engine::Vector2 size = ImageSize(*upgradeButton);
  TutorialHand::SetRotation(180.0f);
  engine::Routine askUpgrade = TutorialHand::AskToTap(
      upgradeButton.Get(), {-3.0f * size.x / kUnitsPerOffset, size.y / kUnitsPerOffset, 0.0f}, 1.0f);
  co_yield std::move(askUpgrade);

  // The press showed the shop and its entry started in that frame, before this step: it has
  // taken the lock-all and computed its affordability, so this unlock is the last word.
  QMButton* entry = tutorialUpgradeButton->Button();
  entry->Lock(false);
  TutorialHand::SetRotation(0.0f);
  size = ImageSize(*entry);
  co_yield nullptr;
  engine::Routine askEntry = TutorialHand::AskToTap(entry, {-size.x / kUnitsPerOffset, 0.0f, 0.0f}, 1.0f);
  co_yield std::move(askEntry);
  QMButton::LockAll(false);
  PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
}

}  // namespace Tunnelwick::Managers
