#include "Tunnelwick/Scripts/Managers/ConfigManager.h"

#include <system_error>

#include "Quillmere/QMHelpers/Extensions/ListExtensions.h"
#include "engine/audio/SoundManager.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "engine/display/DisplaySettings.h"
#include "engine/haptics/Haptics.h"
#include "engine/services/Services.h"

namespace Tunnelwick::Managers {
namespace {

template <typename T>
const T& Required(const std::shared_ptr<const T>& asset, const char* name) {
  ENGINE_ASSERT(asset != nullptr, std::string("ConfigManager: ") + name + " is not set");
  return *asset;
}

engine::AudioClip ReadClip(const engine::JsonReader& field, const std::filesystem::path& assetRoot) {
  std::string relative = field.String();
  std::filesystem::path file = assetRoot / relative;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) field.Fail("the sound file " + file.string() + " does not exist");
  return engine::AudioClip{std::filesystem::path(relative).stem().string(), file};
}

}  // namespace

const TuningData::ProductionConfig& ConfigManager::ProductionConfig() const {
  return Required(_productionConfig, "ProductionConfig");
}
const TuningData::UpgradeBranch& ConfigManager::AntCountUpgrades() const {
  return Required(_antCountUpgrades, "AntCountUpgrades");
}
const TuningData::UpgradeBranch& ConfigManager::MealProductionUpgrades() const {
  return Required(_mealProductionUpgrades, "MealProductionUpgrades");
}
const TuningData::UpgradeBranch& ConfigManager::GoldMultiplierUpgrades() const {
  return Required(_goldMultiplierUpgrades, "GoldMultiplierUpgrades");
}
const TuningData::UpgradeBranch& ConfigManager::MealMultiplierUpgrades() const {
  return Required(_mealMultiplierUpgrades, "MealMultiplierUpgrades");
}

void ConfigManager::SetProductionConfig(std::shared_ptr<const TuningData::ProductionConfig> config) {
  _productionConfig = std::move(config);
}
void ConfigManager::SetAntCountUpgrades(std::shared_ptr<const TuningData::UpgradeBranch> branch) {
  _antCountUpgrades = std::move(branch);
}
void ConfigManager::SetMealProductionUpgrades(std::shared_ptr<const TuningData::UpgradeBranch> branch) {
  _mealProductionUpgrades = std::move(branch);
}
void ConfigManager::SetGoldMultiplierUpgrades(std::shared_ptr<const TuningData::UpgradeBranch> branch) {
  _goldMultiplierUpgrades = std::move(branch);
}
void ConfigManager::SetMealMultiplierUpgrades(std::shared_ptr<const TuningData::UpgradeBranch> branch) {
  _mealMultiplierUpgrades = std::move(branch);
}

void ConfigManager::SetTuningTables(const TuningData::TuningTables& tables) {
  SetProductionConfig(tables.productionConfig);
  SetAntCountUpgrades(tables.antCountUpgrades);
  SetMealProductionUpgrades(tables.mealProductionUpgrades);
  SetGoldMultiplierUpgrades(tables.goldMultiplierUpgrades);
  SetMealMultiplierUpgrades(tables.mealMultiplierUpgrades);
}

void ConfigManager::LoadSounds(const engine::JsonReader& values, const std::filesystem::path& assetRoot) {
  struct Sound {
    const char* clipField;
    const char* idField;
    engine::AudioClip* clip;
    int* id;
  };
  const Sound sounds[] = {
      {"popupSound", "popupSoundID", &popupSound, &popupSoundID},
      {"upgradeButtonSound", "upgradeButtonSoundID", &upgradeButtonSound, &upgradeButtonSoundID},
      {"impactSound", "impactSoundID", &impactSound, &impactSoundID},
      {"stepSound", "stepSoundID", &stepSound, &stepSoundID},
      {"eatSound", "eatSoundID", &eatSound, &eatSoundID},
      {"checkpointSound", "checkpointSoundID", &checkpointSound, &checkpointSoundID},
  };
  for (const Sound& s : sounds) {
    *s.clip = ReadClip(values[s.clipField], assetRoot);
    *s.id = values[s.idField].Int(0, kMaxSoundId);
  }
  engine::JsonReader mines = values["mineSounds"];
  std::size_t count = mines.Size(kMaxMineSounds);
  // A mined rock picks one of them: with none there is nothing to pick.
  if (count == 0) mines.Fail("the list is empty; a mined rock needs at least one sound");
  mineSounds.clear();
  for (std::size_t i = 0; i < count; ++i) mineSounds.push_back(ReadClip(mines[i], assetRoot));
  mineSoundID = values["mineSoundID"].Int(0, kMaxSoundId);
}

void ConfigManager::Start() {
  auto& display = engine::Services::Get<engine::DisplaySettings>();
  display.SetSleepTimeout(engine::DisplaySettings::kNeverSleep);
  display.SetVSyncCount(0);
  display.SetTargetFrameRate(kTargetFrameRate);
}

void ConfigManager::Pulse(HapticPreset preset) {
  engine::Services::Get<engine::Haptics>().PlayEmphasis(preset.amplitude, preset.frequency);
}

void ConfigManager::ButtonHaptic() { Pulse(kButtonHaptic); }
void ConfigManager::CollectHaptic() { Pulse(kCollectHaptic); }
void ConfigManager::DeathHaptic() { Pulse(kDeathHaptic); }

void ConfigManager::Play(const engine::AudioClip& clip, int id, engine::SoundTrack track, float volume,
                         std::optional<float> pitch) {
  engine::PlayOptions options = engine::SoundManager::DefaultOptions();
  options.track = track;
  options.volume = volume;
  options.id = id;
  if (pitch) options.pitch = *pitch;
  engine::Services::Get<engine::SoundManager>().Play(clip, options);
}

void ConfigManager::PlayPopupSound() { Play(popupSound, popupSoundID, engine::SoundTrack::UI, kSoundVolume); }
void ConfigManager::PlayUpgradeButtonSound() {
  Play(upgradeButtonSound, upgradeButtonSoundID, engine::SoundTrack::UI, kSoundVolume);
}

void ConfigManager::PlayMineSound() {
  if (mineSounds.empty()) return;  // loading rejects this; a scene built in code may still do it
  Play(Quillmere::QMHelpers::Extensions::ListExtensions::PickRandom(mineSounds), mineSoundID,
       engine::SoundTrack::Effects, kSoundVolume);
}

void ConfigManager::PlayImpactSound() { Play(impactSound, impactSoundID, engine::SoundTrack::Effects, kSoundVolume); }

void ConfigManager::PlayStepSound() {
  Play(stepSound, stepSoundID, engine::SoundTrack::Effects, kStepSoundVolume,
       engine::Random::Range(kStepPitchMin, kStepPitchMax));
}

void ConfigManager::PlayEatSound() { Play(eatSound, eatSoundID, engine::SoundTrack::Effects, kSoundVolume); }
void ConfigManager::PlayCheckpointSound() {
  Play(checkpointSound, checkpointSoundID, engine::SoundTrack::Effects, kSoundVolume);
}

}  // namespace Tunnelwick::Managers
