/*
 * Turns whatever the store holds under a key into a usable int, float or bool, and writes new
 * values straight back. Getters go through ReadInt, ReadFloat or ReadFlag, which accept a value of
 * the right kind and range and otherwise convert or clamp it with a warning. Operations such as
 * GainGold, UpdateCheckpoint and the upgrades read through those getters, so they start from a
 * value in range, and save through the setters. The only state kept outside the store is the run's
 * gold count in the game manager.
 */
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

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

using engine::StoredValue;
using Quillmere::QMHelpers::Extensions::BoolExtensions;
using Quillmere::QMHelpers::Extensions::IntegerExtensions;

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
// Counted in bytes: a saved text of 41 bytes is logged as its first 40 followed by "...", so a
// damaged value can't flood the log.
constexpr std::size_t kTextShown = 40;

// Looked up on every call, so no reference to a store is kept between reads and writes.
engine::KeyValueStore& Store() { return engine::Services::Get<engine::KeyValueStore>(); }

// The shortest spelling that reads back as the same double: 9.2e+18, 0.5.
std::string Spell(double value) {
  // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308, so
  // the conversion can't run out of room and its error code is not examined.
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string Quoted(const std::string& text) {
  return "\"" + (text.size() > kTextShown ? text.substr(0, kTextShown) + "..." : text) + "\"";
}

// Text that is a number and nothing else, spaces around it aside ("12", " 1e9 ").
std::optional<double> ParseNumber(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  // Empty or all-blank text holds no number; leaving here also keeps npos out of the pointer
  // arithmetic below.
  if (first == std::string::npos) return std::nullopt;
  std::size_t last = text.find_last_not_of(" \t\r\n");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The ptr test rejects trailing characters, as in "12abc", and ec rejects numbers too large for
  // a double, such as "1e999". NaN is refused because it has no order and clamping can't bring it
  // into a range. Infinity passes and is clamped by the caller.
  if (ec != std::errc() || ptr != end || std::isnan(value)) return std::nullopt;
  return value;
}

// Reading does not repair the store, so the same warning returns on each read until a setter
// overwrites the key.
void Warn(const char* key, const std::string& found, const std::string& readAs) {
  engine::Log::Warning(std::string("PlayerDataHandler: saved ") + key + " " + found + "; read as " + readAs);
}

// A value of another kind than the key's, as a number when it is one: `found` says what it was.
// Nothing when it holds no number (the caller reads the default).
std::optional<double> Foreign(const StoredValue& stored, const char* expected, std::string& found) {
  switch (stored.kind) {
    // Reached from ReadFloat only, since ReadInt deals with integers itself. An integer 2 saved
    // for the difficulty reads as 2.0, with a warning.
    case StoredValue::Kind::Integer:
      found = "holds the integer " + std::to_string(stored.integer) + ", not " + expected;
      return static_cast<double>(stored.integer);
    case StoredValue::Kind::Real:
      found = "holds the real " + Spell(stored.real) + ", not " + expected;
      if (std::isnan(stored.real)) return std::nullopt;
      return stored.real;
    case StoredValue::Kind::Text:
      found = "holds the text " + Quoted(stored.text) + ", not " + expected;
      return ParseNumber(stored.text);
    case StoredValue::Kind::Missing:
    case StoredValue::Kind::Other: break;
  }
  found = "holds neither a number nor text";
  return std::nullopt;
}

// One saved int, read into [least, most] as the header describes.
int ReadInt(const char* key, int defaultValue, int least, int most) {
  StoredValue stored = Store().GetStored(key);
  // A key not yet written is normal on a new save, so the default is returned without a warning.
  if (stored.kind == StoredValue::Kind::Missing) return defaultValue;
  if (stored.kind == StoredValue::Kind::Integer) {
    // Compared in 64 bits before narrowing. For gold, a saved 3000000000 is above the range and
    // reads as 2147483647, where a plain cast would have wrapped; a saved -5 reads as 0.
    if (stored.integer >= least && stored.integer <= most) return static_cast<int>(stored.integer);
    int clamped = static_cast<int>(std::clamp<std::int64_t>(stored.integer, least, most));
    Warn(key,
         std::to_string(stored.integer) + (stored.integer < least ? " is below " : " is above ") +
             std::to_string(clamped),
         std::to_string(clamped));
    return clamped;
  }
  std::string found;
  std::optional<double> number = Foreign(stored, "an integer", found);
  if (!number) {
    Warn(key, found, std::to_string(defaultValue) + ", its default");
    return defaultValue;
  }
  // Clamping is done on doubles, before the cast, because converting a double outside int's range
  // is undefined. Both limits are exact as doubles. For gold, 3.9 reads as 3, -7.2 as 0 and the
  // text "1e12" as 2147483647.
  int value = static_cast<int>(std::clamp(std::trunc(*number), static_cast<double>(least), static_cast<double>(most)));
  Warn(key, found, std::to_string(value));
  return value;
}

// The saved float, read into [least, most] the same way.
float ReadFloat(const char* key, float defaultValue, float least, float most) {
  StoredValue stored = Store().GetStored(key);
  if (stored.kind == StoredValue::Kind::Missing) return defaultValue;
  std::string found;
  std::optional<double> number;
  // A saved NaN skips this branch; Foreign then describes it and returns nothing, so the default
  // is used.
  if (stored.kind == StoredValue::Kind::Real && !std::isnan(stored.real)) {
    if (stored.real >= least && stored.real <= most) return static_cast<float>(stored.real);
    found = Spell(stored.real) + (stored.real < least ? " is below " + Spell(least) : " is above " + Spell(most));
    number = stored.real;
  } else {
    number = Foreign(stored, "a real", found);
  }
  if (!number) {
    Warn(key, found, Spell(defaultValue) + ", its default");
    return defaultValue;
  }
  float value = static_cast<float>(std::clamp(*number, static_cast<double>(least), static_cast<double>(most)));
  Warn(key, found, Spell(value));
  return value;
}

// The full int range is allowed so that a negative value is not clamped to 0, which would turn a
// true flag into false. A fraction is still truncated first, so a saved 0.5 reads as false.
bool ReadFlag(const char* key) {
  return IntegerExtensions::ToBool(ReadInt(key, BoolExtensions::ToInt(false), kIntMin, kIntMax));
}

void WriteInt(const char* key, int value) { Store().SetInt(key, value); }

}  // namespace

// The scope opens on the store at construction and lasts as long as this object, so callers need a
// named local; an unnamed temporary would end before the writes that follow it.
PlayerDataHandler::Transaction::Transaction() : _scope(Store()) {}

int PlayerDataHandler::Gold() { return ReadInt(kGold, 0, 0, kIntMax); }

// The write comes first because the counter is given what Gold() reads back, so it shows the value
// later reads will return.
void PlayerDataHandler::SetGold(int gold) {
  WriteInt(kGold, gold);
  if (auto* ui = Managers::UIManager::Instance()) ui->UpdateGoldText(Gold());
}

int PlayerDataHandler::AntCountLevel() { return ReadInt(kAntCountLevel, 0, 0, kIntMax); }
void PlayerDataHandler::SetAntCountLevel(int level) { WriteInt(kAntCountLevel, level); }
int PlayerDataHandler::MealProductionLevel() { return ReadInt(kMealProductionLevel, 0, 0, kIntMax); }
void PlayerDataHandler::SetMealProductionLevel(int level) { WriteInt(kMealProductionLevel, level); }
int PlayerDataHandler::GoldMultiplierLevel() { return ReadInt(kGoldMultiplierLevel, 0, 0, kIntMax); }
void PlayerDataHandler::SetGoldMultiplierLevel(int level) { WriteInt(kGoldMultiplierLevel, level); }
int PlayerDataHandler::MealMultiplierLevel() { return ReadInt(kMealMultiplierLevel, 0, 0, kIntMax); }
void PlayerDataHandler::SetMealMultiplierLevel(int level) { WriteInt(kMealMultiplierLevel, level); }

engine::Vector2Int PlayerDataHandler::Progression() {
  int stage = ReadInt(kStage, 1, 1, kIntMax);
  int wave = ReadInt(kWave, 1, 1, kIntMax);
  return {stage, wave};
}

// The transaction keeps a new stage from being saved with the old wave. Inside UpdateCheckpoint it
// is nested, and the pair is saved when the outer one ends.
void PlayerDataHandler::SetProgression(engine::Vector2Int progression) {
  Transaction save;
  WriteInt(kStage, progression.x);
  WriteInt(kWave, progression.y);
}

// The default and the lower limit are both -1, so that wave index 0 stays distinct from no wave
// placed.
int PlayerDataHandler::ProgressionWave() { return ReadInt(kWaveIndex, -1, -1, kIntMax); }
void PlayerDataHandler::SetProgressionWave(int waveIndex) { WriteInt(kWaveIndex, waveIndex); }
float PlayerDataHandler::Difficulty() { return ReadFloat(kDifficulty, 1.0f, 0.0f, kMaxDifficulty); }
void PlayerDataHandler::SetDifficulty(float difficulty) { Store().SetFloat(kDifficulty, difficulty); }
int PlayerDataHandler::LoseCounter() { return ReadInt(kLoseCounter, 0, 0, kIntMax); }
void PlayerDataHandler::SetLoseCounter(int count) { WriteInt(kLoseCounter, count); }

bool PlayerDataHandler::IsFirstPlayTutorialDone() { return ReadFlag(kIsFirstPlayTutorialDone); }
void PlayerDataHandler::SetIsFirstPlayTutorialDone(bool done) {
  WriteInt(kIsFirstPlayTutorialDone, BoolExtensions::ToInt(done));
}

bool PlayerDataHandler::IsFirstUpgradeTutorialDone() { return ReadFlag(kIsFirstUpgradeTutorialDone); }
void PlayerDataHandler::SetIsFirstUpgradeTutorialDone(bool done) {
  WriteInt(kIsFirstUpgradeTutorialDone, BoolExtensions::ToInt(done));
}

// The two sums are saturated separately, and the saved gold grows even when no game manager exists
// to count the run's share.
void PlayerDataHandler::GainGold(int amount) {
  SetGold(SaturatingMath::Add(Gold(), amount));
  if (auto* game = Managers::GameManager::Instance())
    game->collectedGold = SaturatingMath::Add(game->collectedGold, amount);
}

// With 50 gold saved, spending 50 succeeds and leaves 0, while 51 returns false. The balance is
// read once, so the check and the subtraction use the same number.
bool PlayerDataHandler::TrySpendGold(int amount) {
  int gold = Gold();
  if (gold < amount) return false;
  SetGold(SaturatingMath::Subtract(gold, amount));
  return true;
}

// From stage 2, wave 5, a passed wave saves stage 2, wave 6 and leaves the wave index alone; a
// finished stage saves stage 3, wave 1 and index -1. The tutorial flag is read here, so calling
// CompleteFirstPlayTutorial before this for the tutorial stage would advance the stage number too.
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

// This and the upgrades below read, add one and write back, stopping at int max. A level saved as
// the text "3" reads as 3 and is stored as the integer 4.
void PlayerDataHandler::IncreaseLoseCounter() { SetLoseCounter(SaturatingMath::Add(LoseCounter(), 1)); }
void PlayerDataHandler::ResetLoseCounter() { SetLoseCounter(0); }
void PlayerDataHandler::CompleteFirstPlayTutorial() { SetIsFirstPlayTutorialDone(true); }
void PlayerDataHandler::CompleteFirstUpgradeTutorial() { SetIsFirstUpgradeTutorialDone(true); }
// The upgrades only raise a level; taking the gold is left to the caller, who can put both in one
// Transaction.
void PlayerDataHandler::UpgradeAntCount() { SetAntCountLevel(SaturatingMath::Add(AntCountLevel(), 1)); }
// The spawn rate is kept under the meal production level, and UpgradeFood below raises the meal
// multiplier level.
void PlayerDataHandler::UpgradeSpawnRate() { SetMealProductionLevel(SaturatingMath::Add(MealProductionLevel(), 1)); }
void PlayerDataHandler::UpgradeGold() { SetGoldMultiplierLevel(SaturatingMath::Add(GoldMultiplierLevel(), 1)); }
void PlayerDataHandler::UpgradeFood() { SetMealMultiplierLevel(SaturatingMath::Add(MealMultiplierLevel(), 1)); }

}  // namespace Tunnelwick::Data
