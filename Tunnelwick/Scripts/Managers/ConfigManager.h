#pragma once
// The scene's holder of tuning and feedback: the tuning tables, the game's sound clips with
// their IDs, the three haptic presets, and the display's frame pacing, set when the scene starts.
// Other components reach tuning, sounds and haptics through it.
//
// The sounds, each one play request to the sound manager (default options with these replaced):
//   clip                   track    volume  pitch
//   popupSound             UI       0.15    default
//   upgradeButtonSound     UI       0.15    default
//   one of mineSounds      effects  0.15    default      (picked at random)
//   impactSound            effects  0.15    default
//   stepSound              effects  0.1     random in 0.9 .. 1.1
//   eatSound               effects  0.15    default
//   checkpointSound        effects  0.15    default
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Tunnelwick/Scripts/TuningData/ProductionConfig.h"
#include "Tunnelwick/Scripts/TuningData/TuningTables.h"
#include "Tunnelwick/Scripts/TuningData/UpgradeBranch.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayOptions.h"

namespace engine {
class JsonReader;
}

namespace Tunnelwick::Managers {

class ConfigManager : public Quillmere::QMHelpers::Base::Singleton<ConfigManager> {
 public:
  struct HapticPreset {
    float amplitude;
    float frequency;
  };
  static constexpr HapticPreset kButtonHaptic{0.05f, 0.05f};
  static constexpr HapticPreset kCollectHaptic{0.2f, 0.15f};
  static constexpr HapticPreset kDeathHaptic{0.1f, 0.05f};
  static constexpr float kSoundVolume = 0.15f;
  static constexpr float kStepSoundVolume = 0.1f;
  static constexpr float kStepPitchMin = 0.9f;
  static constexpr float kStepPitchMax = 1.1f;
  static constexpr int kTargetFrameRate = 60;
  // What LoadSounds accepts: IDs from 0 to kMaxSoundId, 1 to kMaxMineSounds mine sounds.
  static constexpr int kMaxSoundId = 1000000;
  static constexpr std::size_t kMaxMineSounds = 100;

  // The tuning tables, set in the scene; asking before they are set is a programmer error.
  const TuningData::ProductionConfig& ProductionConfig() const;
  const TuningData::UpgradeBranch& AntCountUpgrades() const;
  const TuningData::UpgradeBranch& MealProductionUpgrades() const;
  const TuningData::UpgradeBranch& GoldMultiplierUpgrades() const;
  const TuningData::UpgradeBranch& MealMultiplierUpgrades() const;
  void SetProductionConfig(std::shared_ptr<const TuningData::ProductionConfig> config);
  void SetAntCountUpgrades(std::shared_ptr<const TuningData::UpgradeBranch> branch);
  void SetMealProductionUpgrades(std::shared_ptr<const TuningData::UpgradeBranch> branch);
  void SetGoldMultiplierUpgrades(std::shared_ptr<const TuningData::UpgradeBranch> branch);
  void SetMealMultiplierUpgrades(std::shared_ptr<const TuningData::UpgradeBranch> branch);
  void SetTuningTables(const TuningData::TuningTables& tables);

  engine::AudioClip popupSound;
  int popupSoundID = 0;
  engine::AudioClip upgradeButtonSound;
  int upgradeButtonSoundID = 0;
  std::vector<engine::AudioClip> mineSounds;
  int mineSoundID = 0;
  engine::AudioClip impactSound;
  int impactSoundID = 0;
  engine::AudioClip stepSound;
  int stepSoundID = 0;
  engine::AudioClip eatSound;
  int eatSoundID = 0;
  engine::AudioClip checkpointSound;
  int checkpointSoundID = 0;

  // Reads the sound fields from the scene's values, an object with the fields above: each clip a
  // file under `assetRoot` ("Sounds/Eat.wav"), mineSounds an array of them, each ID an integer.
  // A missing field or file, a number or list outside the limits above, throws engine::DataError.
  void LoadSounds(const engine::JsonReader& values, const std::filesystem::path& assetRoot);
  // The same checks without a manager, so that a scene file is refused before it is built.
  static void CheckSounds(const engine::JsonReader& values, const std::filesystem::path& assetRoot);

  // One emphasis pulse of a preset; silent while haptics are switched off.
  void ButtonHaptic();
  void CollectHaptic();
  void DeathHaptic();

  // The sounds of the table above.
  void PlayPopupSound();
  void PlayUpgradeButtonSound();
  void PlayMineSound();
  void PlayImpactSound();
  void PlayStepSound();
  void PlayEatSound();
  void PlayCheckpointSound();

 protected:
  // The screen never sleeps, vertical sync is off and the loop aims at 60 frames per second.
  void Start() override;

 private:
  static void Pulse(HapticPreset preset);
  // Without a pitch, the sound manager's default.
  static void Play(const engine::AudioClip& clip, int id, engine::SoundTrack track, float volume,
                   std::optional<float> pitch = std::nullopt);

  std::shared_ptr<const TuningData::ProductionConfig> _productionConfig;
  std::shared_ptr<const TuningData::UpgradeBranch> _antCountUpgrades;
  std::shared_ptr<const TuningData::UpgradeBranch> _mealProductionUpgrades;
  std::shared_ptr<const TuningData::UpgradeBranch> _goldMultiplierUpgrades;
  std::shared_ptr<const TuningData::UpgradeBranch> _mealMultiplierUpgrades;
};

}  // namespace Tunnelwick::Managers
