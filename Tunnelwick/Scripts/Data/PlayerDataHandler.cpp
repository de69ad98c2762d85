#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"

#include <string>

#include "Quillmere/QMHelpers/Extensions/BoolExtensions.h"
#include "Quillmere/QMHelpers/Extensions/IntegerExtensions.h"
#include "Tunnelwick/Scripts/Data/SaturatingMath.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"

namespace Tunnelwick::Data {
namespace {

using Quillmere::QMHelpers::Extensions::BoolExtensions;
using Quillmere::QMHelpers::Extensions::IntegerExtensions;

engine::KeyValueStore& Store() { return engine::Services::Get<engine::KeyValueStore>(); }

int ReadInt(const char* key, int defaultValue) { return Store().GetInt(key, defaultValue); }

// An older or damaged save may hold a value no run can use; it reads as the nearest usable one.
// The store keeps what it holds until the key is next written.
int ReadAtLeast(const char* key, int defaultValue, int least) {
  int value = ReadInt(key, defaultValue);
  if (value >= least) return value;
  engine::Log::Warning(std::string("PlayerDataHandler: saved ") + key + " " + std::to_string(value) + " is below " +
                       std::to_string(least) + "; read as " + std::to_string(least));
  return least;
}
void WriteInt(const char* key, int value) { Store().SetInt(key, value); }

}  // namespace

PlayerDataHandler::Transaction::Transaction() : _scope(Store()) {}

int PlayerDataHandler::Gold() { return ReadInt(kGold, 0); }

void PlayerDataHandler::SetGold(int gold) {
  WriteInt(kGold, gold);
  if (auto* ui = Managers::UIManager::Instance()) ui->UpdateGoldText(Gold());
}

int PlayerDataHandler::AntCountLevel() { return ReadAtLeast(kAntCountLevel, 0, 0); }
void PlayerDataHandler::SetAntCountLevel(int level) { WriteInt(kAntCountLevel, level); }
int PlayerDataHandler::MealProductionLevel() { return ReadAtLeast(kMealProductionLevel, 0, 0); }
void PlayerDataHandler::SetMealProductionLevel(int level) { WriteInt(kMealProductionLevel, level); }
int PlayerDataHandler::GoldMultiplierLevel() { return ReadAtLeast(kGoldMultiplierLevel, 0, 0); }
void PlayerDataHandler::SetGoldMultiplierLevel(int level) { WriteInt(kGoldMultiplierLevel, level); }
int PlayerDataHandler::MealMultiplierLevel() { return ReadAtLeast(kMealMultiplierLevel, 0, 0); }
void PlayerDataHandler::SetMealMultiplierLevel(int level) { WriteInt(kMealMultiplierLevel, level); }

engine::Vector2Int PlayerDataHandler::Progression() {
  int stage = ReadAtLeast(kStage, 1, 1);
  int wave = ReadAtLeast(kWave, 1, 1);
  return {stage, wave};
}

void PlayerDataHandler::SetProgression(engine::Vector2Int progression) {
  Transaction save;
  WriteInt(kStage, progression.x);
  WriteInt(kWave, progression.y);
}

int PlayerDataHandler::ProgressionWave() { return ReadAtLeast(kWaveIndex, -1, -1); }
void PlayerDataHandler::SetProgressionWave(int waveIndex) { WriteInt(kWaveIndex, waveIndex); }
float PlayerDataHandler::Difficulty() { return Store().GetFloat(kDifficulty, 1.0f); }
void PlayerDataHandler::SetDifficulty(float difficulty) { Store().SetFloat(kDifficulty, difficulty); }
int PlayerDataHandler::LoseCounter() { return ReadInt(kLoseCounter, 0); }
void PlayerDataHandler::SetLoseCounter(int count) { WriteInt(kLoseCounter, count); }

bool PlayerDataHandler::IsFirstPlayTutorialDone() {
  return IntegerExtensions::ToBool(ReadInt(kIsFirstPlayTutorialDone, BoolExtensions::ToInt(false)));
}
void PlayerDataHandler::SetIsFirstPlayTutorialDone(bool done) { WriteInt(kIsFirstPlayTutorialDone, BoolExtensions::ToInt(done)); }

bool PlayerDataHandler::IsFirstUpgradeTutorialDone() {
  return IntegerExtensions::ToBool(ReadInt(kIsFirstUpgradeTutorialDone, BoolExtensions::ToInt(false)));
}
void PlayerDataHandler::SetIsFirstUpgradeTutorialDone(bool done) {
  WriteInt(kIsFirstUpgradeTutorialDone, BoolExtensions::ToInt(done));
}

void PlayerDataHandler::GainGold(int amount) {
  SetGold(SaturatingMath::Add(Gold(), amount));
  if (auto* game = Managers::GameManager::Instance()) game->collectedGold = SaturatingMath::Add(game->collectedGold, amount);
}

bool PlayerDataHandler::TrySpendGold(int amount) {
  int gold = Gold();
  if (gold < amount) return false;
  SetGold(SaturatingMath::Subtract(gold, amount));
  return true;
}

void PlayerDataHandler::UpdateCheckpoint(bool isStageDone) {
  Transaction save;
  engine::Vector2Int progression = Progression();
  if (isStageDone) {
    // Finishing the tutorial stage keeps the stage number: the first real stage is also stage 1.
    int stage = IsFirstPlayTutorialDone() ? SaturatingMath::Add(progression.x, 1) : progression.x;
    SetProgression({stage, 1});
    SetProgressionWave(-1);
  } else {
    SetProgression({progression.x, SaturatingMath::Add(progression.y, 1)});
  }
}

void PlayerDataHandler::IncreaseLoseCounter() { SetLoseCounter(SaturatingMath::Add(LoseCounter(), 1)); }
void PlayerDataHandler::ResetLoseCounter() { SetLoseCounter(0); }
void PlayerDataHandler::CompleteFirstPlayTutorial() { SetIsFirstPlayTutorialDone(true); }
void PlayerDataHandler::CompleteFirstUpgradeTutorial() { SetIsFirstUpgradeTutorialDone(true); }
void PlayerDataHandler::UpgradeAntCount() { SetAntCountLevel(SaturatingMath::Add(AntCountLevel(), 1)); }
void PlayerDataHandler::UpgradeSpawnRate() { SetMealProductionLevel(SaturatingMath::Add(MealProductionLevel(), 1)); }
void PlayerDataHandler::UpgradeGold() { SetGoldMultiplierLevel(SaturatingMath::Add(GoldMultiplierLevel(), 1)); }
void PlayerDataHandler::UpgradeFood() { SetMealMultiplierLevel(SaturatingMath::Add(MealMultiplierLevel(), 1)); }

}  // namespace Tunnelwick::Data
