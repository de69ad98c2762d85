#pragma once
// Every key the game keeps between runs and between launches, and the only code that knows them.
// No cache: each getter reads the store with the key's default and each setter writes at once.
// The store is the KeyValueStore installed in engine::Services.
//
//   key                          type     default   range read         property
//   "Gold"                       int      0         0 to int max       Gold
//   "AntCountLevel"              int      0         0 to int max       AntCountLevel
//   "MealProductionLevel"        int      0         0 to int max       MealProductionLevel
//   "GoldMultiplierLevel"        int      0         0 to int max       GoldMultiplierLevel
//   "MealMultiplierLevel"        int      0         0 to int max       MealMultiplierLevel
//   "Stage", "Wave"              int      1, 1      1 to int max       Progression (x = stage, y = wave)
//   "WaveIndex"                  int      -1        -1 to int max      ProgressionWave (-1: no wave placed yet)
//   "Difficulty"                 float    1.0       0 to kMaxDifficulty Difficulty
//   "LoseCounter"                int      0         0 to int max       LoseCounter
//   "IsFirstPlayTutorialDone"    int 0/1  0         any int            IsFirstPlayTutorialDone
//   "IsFirstUpgradeTutorialDone" int 0/1  0         any int            IsFirstUpgradeTutorialDone
//
// Flags are written as 1 and 0 and any non-zero value reads as true. Every key is read the same
// way: a key never written reads as its default; a value outside its range, or of another kind
// than the key's (a real or text where an int is expected, an int beyond 32 bits; an older build,
// a tool or a damaged file), reads with a warning as the nearest value in range: a number is
// truncated toward zero and clamped, text that spells a number counts as that number, anything
// else reads as the default. The store is not rewritten by the read. Main thread only.
//
// The keys that one event writes (a passed end line, the end of a run, a purchase) are written
// inside one Transaction, so that a process killed between them keeps the old values or the new
// ones and never a mix the game cannot resume from.
#include "engine/core/Vector2Int.h"
#include "engine/storage/KeyValueStore.h"

namespace Tunnelwick::Data {

class PlayerDataHandler {
 public:
  static constexpr const char* kGold = "Gold";
  static constexpr const char* kAntCountLevel = "AntCountLevel";
  static constexpr const char* kMealProductionLevel = "MealProductionLevel";
  static constexpr const char* kGoldMultiplierLevel = "GoldMultiplierLevel";
  static constexpr const char* kMealMultiplierLevel = "MealMultiplierLevel";
  static constexpr const char* kStage = "Stage";
  static constexpr const char* kWave = "Wave";
  static constexpr const char* kWaveIndex = "WaveIndex";
  static constexpr const char* kDifficulty = "Difficulty";
  static constexpr const char* kLoseCounter = "LoseCounter";
  static constexpr const char* kIsFirstPlayTutorialDone = "IsFirstPlayTutorialDone";
  static constexpr const char* kIsFirstUpgradeTutorialDone = "IsFirstUpgradeTutorialDone";
  // Far beyond any history of play (each wave adds 0.1), low enough that a wave's enemies
  // strengthened by it stay within float's range.
  static constexpr float kMaxDifficulty = 1000000.0f;

  PlayerDataHandler() = delete;

  // While one lives, the saved keys are written as one when the outermost ends (they nest).
  class Transaction {
   public:
    Transaction();

   private:
    engine::KeyValueStore::Transaction _scope;
  };

  static int Gold();
  // Writes, then shows the value read back on the main screen's gold counter (when there is one).
  static void SetGold(int gold);
  static int AntCountLevel();
  static void SetAntCountLevel(int level);
  static int MealProductionLevel();
  static void SetMealProductionLevel(int level);
  static int GoldMultiplierLevel();
  static void SetGoldMultiplierLevel(int level);
  static int MealMultiplierLevel();
  static void SetMealMultiplierLevel(int level);
  // Reads "Stage" then "Wave"; writes "Stage" first, then "Wave".
  static engine::Vector2Int Progression();
  static void SetProgression(engine::Vector2Int progression);
  static int ProgressionWave();
  static void SetProgressionWave(int waveIndex);
  static float Difficulty();
  static void SetDifficulty(float difficulty);
  static int LoseCounter();
  static void SetLoseCounter(int count);
  static bool IsFirstPlayTutorialDone();
  static void SetIsFirstPlayTutorialDone(bool done);
  static bool IsFirstUpgradeTutorialDone();
  static void SetIsFirstUpgradeTutorialDone(bool done);

  // Adds to the saved gold through SetGold and to the current run's gold count. Both sums are
  // held at the int range rather than wrapping.
  static void GainGold(int amount);
  // Spends `amount` when the saved gold covers it; otherwise writes nothing and returns false.
  static bool TrySpendGold(int amount);
  // A passed end line: the next wave, or with isStageDone wave 1 of the next stage (of the same
  // stage while the first-play tutorial is not done) and no saved wave index.
  static void UpdateCheckpoint(bool isStageDone);

  static void IncreaseLoseCounter();
  static void ResetLoseCounter();
  static void CompleteFirstPlayTutorial();
  static void CompleteFirstUpgradeTutorial();
  static void UpgradeAntCount();
  static void UpgradeSpawnRate();
  static void UpgradeGold();
  static void UpgradeFood();
};

}  // namespace Tunnelwick::Data
