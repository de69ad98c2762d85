/*
 * Runs one attempt at a stage. Start prepares the upgrades and the list of waves; StartGame spawns
 * the colony and places the first wave; from then on LateUpdate watches for the colony crossing
 * the current wave's end line, saves the progress and places the next wave. The last wave comes
 * with the boss and holds the state at BossFight, which blocks the crossing test until
 * BossDefeated returns it to Playing; the next crossing then wins. Stage and wave live in the
 * saved progression and are read afresh, so the order of saving and placing matters.
 */
#include "Tunnelwick/Scripts/Managers/GameManager.h"

#include <algorithm>
#include <string>

#include "Quillmere/QMJoystick/Scripts/Controllers/Joystick.h"
#include "Quillmere/QMJoystick/Scripts/Managers/JoystickManager.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/CameraManager.h"
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"
#include "Tunnelwick/Scripts/Managers/DifficultyHandler.h"
#include "Tunnelwick/Scripts/Managers/TutorialManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/SettingsController.h"
#include "Tunnelwick/Scripts/UI/StageProgressBar.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/services/Services.h"

namespace Tunnelwick::Managers {
namespace {

using Data::PlayerDataHandler;

// Units between a wave's end line and what is placed below it.
constexpr float kCheckpointDrop = 2.0f;
// Also added to the last wave's length in UpdateStageProgress, so the two uses must stay equal.
constexpr float kBossDrop = 5.0f;
constexpr int kShuffledWaves = 5;

// Null when the scene has no joystick manager; callers skip the lock then.
Quillmere::QMJoystick::Joystick* Stick() {
  auto* manager = Quillmere::QMJoystick::JoystickManager::Instance();
  return manager ? manager->Joystick() : nullptr;
}

UI::StageProgressBar* ProgressBar() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->stageProgressBar.Get() : nullptr;
}

// Stage and wave both count from 1, so list lookups subtract 1.
int SavedStage() { return PlayerDataHandler::Progression().x; }
int SavedWave() { return PlayerDataHandler::Progression().y; }

// A table without a row for the saved level (a level at or past its MaxLevel) counts as no effect.
float UpgradeValue(const TuningData::UpgradeBranch& branch, int level) {
  auto row = branch[level];
  return row ? row->Value : 0.0f;
}

}  // namespace

// Before the spawn this is the component on the template, not a live colony. The flag decides, not
// the reference, so that a colony destroyed during the run does not make callers fall back to the
// template.
ColonySystem::PlayerColony* GameManager::PlayerColony() const {
  if (_colonySpawned) return _playerColony.Get();
  return playerColonyRef.TemplateComponent<ColonySystem::PlayerColony>();
}

void GameManager::SetPlayerColony(ColonySystem::PlayerColony* colony) {
  _playerColony = colony;
  _colonySpawned = true;
}

void GameManager::OnAwake() {
  Singleton::OnAwake();
  if (topBackground) topBackground->SetActive(SavedWave() == 1);
}

void GameManager::Start() {
  if (auto* stick = Stick()) stick->Lock();
  CalculateUpgrades();
  // Has to come before the checkpoint test below, as it may lower the saved wave: a saved wave 3
  // on a list of one becomes 1, and no checkpoint is placed.
  CheckCurrentStage();
  _runStage = SavedStage();
  UIManager* ui = UIManager::Instance();
  if (ui && ui->stageText) ui->stageText->SetText("Stage " + std::to_string(_runStage));
  if (SavedWave() != 1 && checkpointRef) {
    _currentCheckpoint = engine::Instantiate<Elements::Checkpoint>(checkpointRef, PlayerSpawnPoint());
    _currentCheckpoint->alertIcon->SetEnabled(false);
    _currentCheckpoint->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
  }
}

// The values are copies: a level bought later has no effect until this runs again. Without a
// ConfigManager the old values stay.
void GameManager::CalculateUpgrades() {
  ConfigManager* config = ConfigManager::Instance();
  if (!config) return;
  _mealProductionRate = UpgradeValue(config->MealProductionUpgrades(), PlayerDataHandler::MealProductionLevel());
  _goldMultiplier = UpgradeValue(config->GoldMultiplierUpgrades(), PlayerDataHandler::GoldMultiplierLevel());
  _mealMultiplier = UpgradeValue(config->MealMultiplierUpgrades(), PlayerDataHandler::MealMultiplierLevel());
}

void GameManager::CheckCurrentStage() {
  _currentStage = nullptr;
  _currentWaves.clear();
  if (PlayerDataHandler::IsFirstPlayTutorialDone()) {
    if (!stages.empty()) {
      // Stages repeat once the list is used up: with 3 stages, saved stage 4 gives (4 - 1) % 3 =
      // 0, the first again. The pointer goes into the vector, so stages must not be resized while
      // it is in use.
      _currentStage = &stages[static_cast<std::size_t>(SavedStage() - 1) % stages.size()];
      _currentWaves = _currentStage->GetShuffledWaves(kShuffledWaves);
    }
  } else if (TutorialManager* tutorial = TutorialManager::Instance()) {
    _currentStage = &tutorial->TutorialStage();
    _currentWaves = _currentStage->Waves;
  }
  // With no waves the progress bar is not initialised, and InitializeWave returns without placing
  // anything.
  if (_currentWaves.empty()) return;

  // A wave past this run's list (an older or damaged save) is brought back to the last wave and
  // written back, so that every later reader of the store, the progress bar among them, agrees.
  int count = static_cast<int>(_currentWaves.size());
  engine::Vector2Int progression = PlayerDataHandler::Progression();
  if (progression.y > count) {
    engine::Log::Warning("GameManager: saved Wave " + std::to_string(progression.y) + " lies past the stage's " +
                         std::to_string(count) + " waves; playing wave " + std::to_string(count));
    PlayerDataHandler::SetProgression({progression.x, count});
    // OnAwake chose the background from the old wave number, so the choice is made again.
    if (topBackground) topBackground->SetActive(count == 1);
  }
  if (auto* bar = ProgressBar()) bar->Initialize(count);
}

void GameManager::StartGame() {
  if (auto* stick = Stick()) stick->Unlock();
  _playerColony = engine::Instantiate<ColonySystem::PlayerColony>(playerColonyRef, _playerSpawnPoint->position(), 0.0f);
  _colonySpawned = true;
  UIManager* ui = UIManager::Instance();
  if (ui && ui->stageText) ui->stageText->gameObject()->SetActive(false);
  // Set before InitializeWave, which changes it to BossFight when the saved wave is the last; set
  // afterwards, it would undo that.
  _gameState = State::Playing;
  // Kept for the whole run, because UpdateCheckpoint runs before EndGame reports the stage and may
  // have moved the saved one on.
  _runStage = SavedStage();
  engine::Services::Get<engine::PublisherSdk>().LevelStarted(_runStage);
  collectedGold = 0;
  if (ui && ui->settingsController) ui->settingsController->inGameSettings = true;

  // The list was shuffled afresh in Start, so the saved index, which points into the stage's own
  // Waves, is what brings back the template the player last faced. A negative index leaves the
  // prefab empty and InitializeWave picks from the shuffled list.
  engine::Prefab first;
  int index = PlayerDataHandler::ProgressionWave();
  if (_currentStage && index >= 0) {
    // An index past the list (a damaged save) names the stage's last template.
    int last = static_cast<int>(_currentStage->Waves.size()) - 1;
    if (last >= 0) first = _currentStage->Waves[static_cast<std::size_t>(std::min(index, last))];
  }
  InitializeWave(first);
  if (ConfigManager* config = ConfigManager::Instance()) config->PlayStepSound();
}

// Places a wave below the visible band, or the saved wave's entry when the argument is empty. Two
// waves stay alive: the third placement destroys the first and keeps the second, which the colony
// has only just left.
void GameManager::InitializeWave(engine::Prefab wave) {
  if (!_currentStage || _currentWaves.empty()) return;
  CameraManager* camera = CameraManager::Instance();
  ENGINE_ASSERT(camera != nullptr, "GameManager places waves below the CameraManager's band; the scene has none");
  float topY = camera->TopY();
  float bottomY = camera->BottomY();

  if (_previousWave) {
    // The trail is cut at the band's top edge, so points still in view remain.
    if (ColonySystem::WayDrawer* trail = WayDrawer())
      trail->RemovePointsByCondition([topY](engine::Vector2 point) { return point.y > topY; });
    engine::Destroy(_previousWave->gameObject());
  }
  if (_previousCheckpoint) engine::Destroy(_previousCheckpoint->gameObject());

  int savedWave = SavedWave();
  int count = static_cast<int>(_currentWaves.size());
  if (!wave) wave = _currentWaves[static_cast<std::size_t>(std::clamp(savedWave, 1, count) - 1)];

  const auto& templates = _currentStage->Waves;
  auto found = std::find(templates.begin(), templates.end(), wave);
  // A template listed twice is saved under its first index, which names the same template. With
  // -1, StartGame falls back to the shuffled list.
  PlayerDataHandler::SetProgressionWave(found == templates.end() ? -1 : static_cast<int>(found - templates.begin()));

  const Level::Wave* shape = wave.TemplateComponent<Level::Wave>();
  ENGINE_ASSERT(shape != nullptr, "a wave template has no Wave on its root: " + wave.name());
  // This is the y of the wave's root, chosen so that its start line lands on the band's bottom
  // edge. With bottomY -12, StartY 2 and EndY -10 the root is at -14, the start line at -12 and
  // the end line at -24; a checkpoint would stand at -26, a boss at -29.
  float startLine = bottomY - shape->StartY;
  float endLine = startLine + shape->EndY;

  _previousWave = _currentWave;
  _currentWave = engine::Instantiate<Level::Wave>(wave, engine::Vector3{0.0f, startLine, 0.0f}, 0.0f);
  _currentWave->SetDifficulty(PlayerDataHandler::Difficulty());
  if (_currentCheckpoint) _currentCheckpoint->alertIcon->SetEnabled(false);

  // The last wave gets a boss in place of a checkpoint.
  if (count == savedWave) {
    _gameState = State::BossFight;
    _currentBoss = engine::Instantiate<ColonySystem::EnemyColony>(
        _currentStage->Boss, engine::Vector3{0.0f, endLine - kBossDrop, 0.0f}, 0.0f);
    _bossConnection = _currentBoss->OnColonyWipe().Connect([this] { BossDefeated(); });
    return;
  }
  _previousCheckpoint = _currentCheckpoint;
  _currentCheckpoint = engine::Instantiate<Elements::Checkpoint>(
      checkpointRef, engine::Vector3{0.0f, endLine - kCheckpointDrop, 0.0f}, 0.0f);
  _currentCheckpoint->alertIcon->SetEnabled(true);
}

void GameManager::LateUpdate() { CheckCheckpoint(); }

void GameManager::CheckCheckpoint() {
  if (_gameState != State::Playing || !_currentWave) return;
  ColonySystem::PlayerColony* colony = PlayerColony();
  if (!colony) return;
  // Down is negative, so the line counts as crossed once the centre is level with it or below:
  // root -14 and EndY -10 put it at -24.
  if (colony->Center().y > _currentWave->transform()->position().y + _currentWave->EndY) return;

  // The progression, the difficulty, the next wave's index or the run's end: one save.
  PlayerDataHandler::Transaction save;
  // Taken before UpdateCheckpoint, which moves the saved wave on.
  bool isStageDone = static_cast<int>(_currentWaves.size()) == SavedWave();
  PlayerDataHandler::UpdateCheckpoint(isStageDone);
  // Raised before InitializeWave, which hands the saved difficulty to the new wave.
  DifficultyHandler::IncreaseDifficulty(isStageDone);
  if (isStageDone) {
    EndGame(true);
    return;
  }
  if (ConfigManager* config = ConfigManager::Instance()) {
    config->PlayCheckpointSound();
    config->CollectHaptic();
  }
  if (auto* bar = ProgressBar()) bar->CheckCheckpoints();
  InitializeWave({});
}

void GameManager::UpdateStageProgress() {
  if (_gameState != State::Playing && _gameState != State::BossFight) return;
  ColonySystem::PlayerColony* colony = PlayerColony();
  if (!colony || !_currentWave) return;
  float bossRoom = _gameState == State::BossFight ? kBossDrop : 0.0f;
  float startY = _currentWave->StartY;
  // Both differences are negative below the start line, so the ratio runs from 0 there to 1 at the
  // end. With StartY 0 and EndY -10, a colony 7.5 below the start is at 0.75, or at 0.5 in a boss
  // fight, where the span is 15. It is not clamped here and is negative while the colony is still
  // above the start line.
  float progress = (colony->Center().y - _currentWave->transform()->position().y - startY) /
                   (_currentWave->EndY - startY - bossRoom);
  if (auto* bar = ProgressBar()) bar->UpdateProgress(progress);
}

void GameManager::BossDefeated() {
  _bossConnection.Disconnect();
  _currentBoss = nullptr;
  // A run that ended while the boss's wipe was pending stays ended.
  if (_gameState == State::BossFight) _gameState = State::Playing;
}

void GameManager::EndGame(bool isWin) {
  // A run ends once: a second call would count the loss streak and report the level again.
  if (_gameState == State::End) return;
  _gameState = State::End;
  PlayerDataHandler::Transaction save;
  if (auto* stick = Stick()) stick->Lock();
  if (UIManager* ui = UIManager::Instance()) ui->ShowEndGame(isWin);
  DifficultyHandler::CheckLoseAdjustment(isWin);
  auto& publisher = engine::Services::Get<engine::PublisherSdk>();
  if (isWin) publisher.LevelCompleted(_runStage);
  else publisher.LevelFailed(_runStage);
  // CheckCurrentStage reads this flag to choose between the tutorial and the stages, so a lost
  // tutorial is played again.
  if (isWin && !PlayerDataHandler::IsFirstPlayTutorialDone()) PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
}

void GameManager::OnDestroy() {
  // The boss's handler holds a bare this pointer, so it must be cut before the manager goes.
  _bossConnection.Disconnect();
  Singleton::OnDestroy();
}

}  // namespace Tunnelwick::Managers
