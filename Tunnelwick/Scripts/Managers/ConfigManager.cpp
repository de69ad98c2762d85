/*
 * Scene data comes in through two doors: SetTuningTables shares ownership of the tables, and
 * LoadSounds parses clips and IDs into the manager's own fields. LoadSounds and CheckSounds run
 * the same ReadSounds, which writes through a set of pointers, so checking and loading cannot
 * drift apart. At run time the table getters go through Required, the sound methods through Play
 * and the haptic methods through Pulse. The tables have to be set before a getter is called, and
 * the sounds loaded before they are played.
 */
#include "Tunnelwick/Scripts/Managers/ConfigManager.h"

#include <system_error>

#include "Quillmere/QMHelpers/Extensions/ListExtensions.h"
#include "engine/assets/JsonReader.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "engine/display/DisplaySettings.h"
#include "engine/haptics/Haptics.h"
#include "engine/services/Services.h"

namespace Tunnelwick::Managers {
namespace {

// Turns a shared table into a plain reference, with the table's name in the assert message when it
// is unset. The reference does not keep the table alive: a later setter call may release it, so
// callers should ask again and not store it.
template <typename T>
const T& Required(const std::shared_ptr<const T>& asset, const char* name) {
  ENGINE_ASSERT(asset != nullptr, std::string("ConfigManager: ") + name + " is not set");
  return *asset;
}

// The clip is named after the file's stem: "Sounds/Eat.wav" gives the name "Eat" and the path
// assetRoot/Sounds/Eat.wav.
engine::AudioClip ReadClip(const engine::JsonReader& field, const std::filesystem::path& assetRoot) {
  std::string relative = field.String();
  std::filesystem::path file = assetRoot / relative;
  // With an error code, a file system error such as a denied folder makes the test return false
  // and not throw, so it is reported as a failure of this field like a missing file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) field.Fail("the sound file " + file.string() + " does not exist");
  return engine::AudioClip{std::filesystem::path(relative).stem().string(), file};
}

// Where the sound fields go: a manager's own, or scratch ones when a scene file is only checked.
struct SoundFields {
  // Borrowed pointers, none of them null, since ReadSounds writes through each one. Both callers
  // fill the struct by position, and two swapped entries of the same type would still compile, so
  // a change of order here must be made in both lists.
  engine::AudioClip *popup, *upgradeButton, *impact, *step, *eat, *checkpoint;
  int *popupID, *upgradeButtonID, *impactID, *stepID, *eatID, *checkpointID, *mineID;
  std::vector<engine::AudioClip>* mines;
};

// Targets are written as they are read. If eatSound fails, for example, the popup, upgrade button,
// impact and step sounds already hold their new values, while the eat, checkpoint and mine sounds
// are untouched.
void ReadSounds(const engine::JsonReader& values, const std::filesystem::path& assetRoot, const SoundFields& into) {
  struct Sound {
    const char* clipField;
    const char* idField;
    engine::AudioClip* clip;
    int* id;
  };
  const Sound sounds[] = {
      {"popupSound", "popupSoundID", into.popup, into.popupID},
      {"upgradeButtonSound", "upgradeButtonSoundID", into.upgradeButton, into.upgradeButtonID},
      {"impactSound", "impactSoundID", into.impact, into.impactID},
      {"stepSound", "stepSoundID", into.step, into.stepID},
      {"eatSound", "eatSoundID", into.eat, into.eatID},
      {"checkpointSound", "checkpointSoundID", into.checkpoint, into.checkpointID},
  };
  for (const Sound& s : sounds) {
    *s.clip = ReadClip(values[s.clipField], assetRoot);
    *s.id = values[s.idField].Int(0, ConfigManager::kMaxSoundId);
  }
  engine::JsonReader mines = values["mineSounds"];
  // The size limit is passed in here, before any clip is read, so an oversized list is refused
  // without touching the files it names.
  std::size_t count = mines.Size(ConfigManager::kMaxMineSounds);
  // A mined rock picks one of them: with none there is nothing to pick.
  if (count == 0) mines.Fail("the list is empty; a mined rock needs at least one sound");
  // Cleared so that a second load replaces the list and does not add to it. Both size checks come
  // first, so a list refused for its length leaves the old clips in place.
  into.mines->clear();
  for (std::size_t i = 0; i < count; ++i) into.mines->push_back(ReadClip(mines[i], assetRoot));
  *into.mineID = values["mineSoundID"].Int(0, ConfigManager::kMaxSoundId);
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

// The setters take null too; the matching getter then asserts as if the table had never been set.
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

// Replaces all five tables together. A table that is null in the argument also clears the one held
// here.
void ConfigManager::SetTuningTables(const TuningData::TuningTables& tables) {
  SetProductionConfig(tables.productionConfig);
  SetAntCountUpgrades(tables.antCountUpgrades);
  SetMealProductionUpgrades(tables.mealProductionUpgrades);
  SetGoldMultiplierUpgrades(tables.goldMultiplierUpgrades);
  SetMealMultiplierUpgrades(tables.mealMultiplierUpgrades);
}

void ConfigManager::LoadSounds(const engine::JsonReader& values, const std::filesystem::path& assetRoot) {
  // The order follows SoundFields: six clips, their six IDs, the mine ID, then the mine list.
  ReadSounds(values, assetRoot,
             {&popupSound, &upgradeButtonSound, &impactSound, &stepSound, &eatSound, &checkpointSound, &popupSoundID,
              &upgradeButtonSoundID, &impactSoundID, &stepSoundID, &eatSoundID, &checkpointSoundID, &mineSoundID,
              &mineSounds});
}

// Reads into scratch fields that are dropped on return, so the only result is whether it throws.
// There are seven IDs for six single clips because the whole mine list shares one ID.
void ConfigManager::CheckSounds(const engine::JsonReader& values, const std::filesystem::path& assetRoot) {
  engine::AudioClip clips[6];
  int ids[7];
  std::vector<engine::AudioClip> mines;
  ReadSounds(values, assetRoot,
             {&clips[0], &clips[1], &clips[2], &clips[3], &clips[4], &clips[5], &ids[0], &ids[1], &ids[2], &ids[3],
              &ids[4], &ids[5], &ids[6], &mines});
}

void ConfigManager::Start() {
  auto& display = engine::Services::Get<engine::DisplaySettings>();
  display.SetSleepTimeout(engine::DisplaySettings::kNeverSleep);
  display.SetVSyncCount(0);
  display.SetTargetFrameRate(kTargetFrameRate);
}

// The player's haptics switch is not tested here; staying silent while it is off is left to the
// Haptics service.
void ConfigManager::Pulse(HapticPreset preset) {
  engine::Services::Get<engine::Haptics>().PlayEmphasis(preset.amplitude, preset.frequency);
}

void ConfigManager::ButtonHaptic() { Pulse(kButtonHaptic); }
void ConfigManager::CollectHaptic() { Pulse(kCollectHaptic); }
void ConfigManager::DeathHaptic() { Pulse(kDeathHaptic); }

// Starts from the sound manager's defaults and replaces track, volume and ID, so an option not
// named here keeps its default, as does the pitch when none is given.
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
  // Whichever clip is drawn, the request carries the same mineSoundID.
  Play(Quillmere::QMHelpers::Extensions::ListExtensions::PickRandom(mineSounds), mineSoundID,
       engine::SoundTrack::Effects, kSoundVolume);
}

void ConfigManager::PlayImpactSound() { Play(impactSound, impactSoundID, engine::SoundTrack::Effects, kSoundVolume); }

// The pitch is drawn anew for each call, so repeated steps do not sound identical.
void ConfigManager::PlayStepSound() {
  Play(stepSound, stepSoundID, engine::SoundTrack::Effects, kStepSoundVolume,
       engine::Random::Range(kStepPitchMin, kStepPitchMax));
}

void ConfigManager::PlayEatSound() { Play(eatSound, eatSoundID, engine::SoundTrack::Effects, kSoundVolume); }
void ConfigManager::PlayCheckpointSound() {
  Play(checkpointSound, checkpointSoundID, engine::SoundTrack::Effects, kSoundVolume);
}

}  // namespace Tunnelwick::Managers
