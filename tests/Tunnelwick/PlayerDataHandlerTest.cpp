/*
 * Checks the static facade over the saved player data: each getter reads the store afresh and
 * brings what it finds into a usable range, and gold changes also reach the screen's counter and
 * the running game when those exist. Tests plant raw values in the store and read them through the
 * facade, or write through the facade and look at the store. Later tests plant values of the wrong
 * kind, where a read has to warn but leave the saved value alone. The last one closes and reopens
 * a save file to see that a whole session's keys survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "Tunnelwick/Scripts/Data/DebugConsoleOptions.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/DifficultyHandler.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "engine/backends/sqlite/SqliteKeyValueStore.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "tests/Tunnelwick/TunnelwickFixture.h"

using engine::Vector2Int;
using Tunnelwick::Data::DebugConsoleOptions;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::DifficultyHandler;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::UIManager;

namespace {

// 2147483647, the ceiling at which gold stops and the upper bound for most integer keys.
constexpr int kMaxInt = std::numeric_limits<int>::max();

class PlayerDataHandlerTest : public testing_support::TunnelwickFixture {
 protected:
  // The screen controller with its gold counter and the buttons its start step listens to.
  static UIManager* MakeGoldCounter() {
    // The facade is never handed this controller; it finds it by itself. The text and buttons are
    // set before a frame can run the start step, which needs them.
    auto* ui = engine::GameObject::Create("ui")->AddComponent<UIManager>();
    ui->goldText = engine::GameObject::CreateUI("Gold")->AddComponent<engine::Text>();
    // Looping over the addresses of the three fields fills them in place; they must share one type
    // for the braced list to compile.
    for (auto* button : {&ui->startButton, &ui->upgradeButton, &ui->settingsButton})
      *button = engine::GameObject::CreateUI("Button")->AddComponent<UIManager::QMButton>();
    return ui;
  }
};

TEST_F(PlayerDataHandlerTest, AFirstLaunchReadsEveryDefault) {
  EXPECT_EQ(PlayerDataHandler::Gold(), 0);
  EXPECT_EQ(PlayerDataHandler::AntCountLevel(), 0);
  EXPECT_EQ(PlayerDataHandler::MealProductionLevel(), 0);
  EXPECT_EQ(PlayerDataHandler::GoldMultiplierLevel(), 0);
  EXPECT_EQ(PlayerDataHandler::MealMultiplierLevel(), 0);
  // Stages and waves count from 1, so an untouched save already stands at the first wave of stage
  // one.
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 1}));
  // -1 means no wave index is saved; 0 is a real index.
  EXPECT_EQ(PlayerDataHandler::ProgressionWave(), -1);
  EXPECT_EQ(PlayerDataHandler::Difficulty(), 1.0f);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 0);
  EXPECT_FALSE(PlayerDataHandler::IsFirstPlayTutorialDone());
  EXPECT_FALSE(PlayerDataHandler::IsFirstUpgradeTutorialDone());
}

TEST_F(PlayerDataHandlerTest, EveryReadGoesToTheStore) {
  PlayerDataHandler::SetGold(10);
  services.store->SetInt("Gold", 25);  // written behind the facade's back
  // A copy cached by SetGold would still answer 10.
  EXPECT_EQ(PlayerDataHandler::Gold(), 25);
  services.store->SetInt("Stage", 7);
  EXPECT_EQ(PlayerDataHandler::Progression().x, 7);
}

TEST_F(PlayerDataHandlerTest, FlagsAreStoredAsOneAndZeroAndAnyNonZeroReadsTrue) {
  PlayerDataHandler::CompleteFirstPlayTutorial();
  // The fallback of -1 tells a key that was never written apart from a stored 0.
  EXPECT_EQ(services.store->GetInt("IsFirstPlayTutorialDone", -1), 1);
  PlayerDataHandler::SetIsFirstPlayTutorialDone(false);
  EXPECT_EQ(services.store->GetInt("IsFirstPlayTutorialDone", -1), 0);
  for (int stored : {1, 2, -1, kMaxInt}) {
    services.store->SetInt("IsFirstUpgradeTutorialDone", stored);
    EXPECT_TRUE(PlayerDataHandler::IsFirstUpgradeTutorialDone()) << stored;
  }
  services.store->SetInt("IsFirstUpgradeTutorialDone", 0);
  EXPECT_FALSE(PlayerDataHandler::IsFirstUpgradeTutorialDone());
}

TEST_F(PlayerDataHandlerTest, ProgressionWritesStageThenWave) {
  PlayerDataHandler::SetProgression({3, 4});
  // x is kept under "Stage" and y under "Wave", as two separate keys.
  EXPECT_EQ(services.store->GetInt("Stage", 0), 3);
  EXPECT_EQ(services.store->GetInt("Wave", 0), 4);
}

TEST_F(PlayerDataHandlerTest, TrySpendGoldPaysOnlyWhatTheSavedGoldCovers) {
  UIManager* ui = MakeGoldCounter();
  // A price equal to the gold is paid down to 0, and one more than the gold is refused whole. A
  // price of 0 counts as paid even with no gold, and refreshes the counter too.
  struct Case {
    int gold, price;
    bool paid;
    int left;
  };
  for (Case c : {Case{100, 100, true, 0}, Case{100, 40, true, 60}, Case{100, 101, false, 100}, Case{0, 1, false, 0},
                 Case{0, 0, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.gold) + " pays " + std::to_string(c.price));
    // Goes around the facade so that the setup itself does not refresh the counter.
    services.store->SetInt("Gold", c.gold);
    // The marker survives only if nothing wrote to the counter, which is what a refused payment
    // must guarantee.
    ui->goldText->SetText("untouched");
    EXPECT_EQ(PlayerDataHandler::TrySpendGold(c.price), c.paid);
    EXPECT_EQ(PlayerDataHandler::Gold(), c.left);
    EXPECT_EQ(ui->goldText->text(), c.paid ? std::to_string(c.left) : "untouched");
  }
}

TEST_F(PlayerDataHandlerTest, UpdateCheckpointAdvancesTheProgression) {
  // Vectors hold stage in x and wave in y; waveIndex is the value expected after the checkpoint.
  struct Case {
    Vector2Int from;
    bool tutorialDone, stageDone;
    Vector2Int to;
    int waveIndex;  // 2 stands for "left as it was"
  };
  // A finished wave raises y and keeps the wave index: {3, 4} becomes {3, 5}. A finished stage
  // resets y to 1 and the index to -1, and raises x only once the first-play tutorial is done: {4,
  // 5} becomes {5, 1}, but {1, 3} becomes {1, 1}.
  const Case cases[] = {
      {{3, 4}, true, false, {3, 5}, 2},
      {{1, 2}, false, false, {1, 3}, 2},
      {{1, 3}, false, true, {1, 1}, -1},  // the tutorial stage keeps its number
      {{4, 5}, true, true, {5, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y));
    PlayerDataHandler::SetProgression(c.from);
    // Differs from the reset value -1, so keeping and resetting can be told apart.
    PlayerDataHandler::SetProgressionWave(2);
    PlayerDataHandler::SetIsFirstPlayTutorialDone(c.tutorialDone);
    PlayerDataHandler::UpdateCheckpoint(c.stageDone);
    EXPECT_EQ(PlayerDataHandler::Progression(), c.to);
    EXPECT_EQ(PlayerDataHandler::ProgressionWave(), c.waveIndex);
  }
}

TEST_F(PlayerDataHandlerTest, GainGoldRaisesTheSavedGoldTheCounterAndTheRunsGold) {
  UIManager* ui = MakeGoldCounter();
  auto* game = engine::GameObject::Create("game")->AddComponent<GameManager>();
  PlayerDataHandler::SetGold(5);
  // The run's tally starts from its own number, so the same gain of 30 ends at 32 there and at 35
  // in the save.
  game->collectedGold = 2;
  PlayerDataHandler::GainGold(30);
  EXPECT_EQ(PlayerDataHandler::Gold(), 35);
  EXPECT_EQ(ui->goldText->text(), "35");
  EXPECT_EQ(game->collectedGold, 32);
}

TEST_F(PlayerDataHandlerTest, GoldHoldsAtTheLargestIntInsteadOfWrapping) {
  auto* game = engine::GameObject::Create("game")->AddComponent<GameManager>();
  // Adding 1000 would overflow a signed int in both places. The save is 10 short of the limit and
  // the run 5 short, so each sum has to be capped on its own.
  PlayerDataHandler::SetGold(kMaxInt - 10);
  game->collectedGold = kMaxInt - 5;
  PlayerDataHandler::GainGold(1000);
  EXPECT_EQ(PlayerDataHandler::Gold(), kMaxInt);
  EXPECT_EQ(game->collectedGold, kMaxInt);
  // The capped amount is ordinary gold and can be spent to the last piece.
  EXPECT_TRUE(PlayerDataHandler::TrySpendGold(kMaxInt));
  EXPECT_EQ(PlayerDataHandler::Gold(), 0);
}

TEST_F(PlayerDataHandlerTest, WithoutTheScreenOrTheRunGoldIsStillSaved) {
  // Neither a controller nor a game exists in this test, so the gain must reach the store without
  // them.
  PlayerDataHandler::GainGold(12);
  EXPECT_EQ(PlayerDataHandler::Gold(), 12);
}

TEST_F(PlayerDataHandlerTest, TheDebugOptionGrants1000GoldUnderUtilities) {
  UIManager* ui = MakeGoldCounter();
  auto* game = engine::GameObject::Create("game")->AddComponent<GameManager>();
  DebugConsoleOptions::Register(*services.console);
  ASSERT_EQ(services.console->Categories(), (std::vector<std::string>{"Utilities"}));
  PlayerDataHandler::SetGold(7);
  // The option has the same three effects as GainGold: 7 becomes 1007 in the save and on the
  // counter, and the run's tally goes from 0 to 1000.
  EXPECT_TRUE(services.console->Invoke("Utilities", "Gain1000Gold"));
  EXPECT_EQ(PlayerDataHandler::Gold(), 1007);
  EXPECT_EQ(ui->goldText->text(), "1007");
  EXPECT_EQ(game->collectedGold, 1000);
}

TEST_F(PlayerDataHandlerTest, ConvenienceOperationsEachChangeOneKey) {
  PlayerDataHandler::UpgradeAntCount();
  // The spawn rate is kept under the meal production level, and UpgradeFood below raises the meal
  // multiplier. Two calls here against one for the others make a mix-up of these keys visible.
  PlayerDataHandler::UpgradeSpawnRate();
  PlayerDataHandler::UpgradeSpawnRate();
  PlayerDataHandler::UpgradeGold();
  PlayerDataHandler::UpgradeFood();
  PlayerDataHandler::IncreaseLoseCounter();
  PlayerDataHandler::CompleteFirstUpgradeTutorial();
  EXPECT_EQ(PlayerDataHandler::AntCountLevel(), 1);
  EXPECT_EQ(PlayerDataHandler::MealProductionLevel(), 2);
  EXPECT_EQ(PlayerDataHandler::GoldMultiplierLevel(), 1);
  EXPECT_EQ(PlayerDataHandler::MealMultiplierLevel(), 1);
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 1);
  EXPECT_TRUE(PlayerDataHandler::IsFirstUpgradeTutorialDone());
  // Completing the upgrade tutorial must not mark the first-play one as done.
  EXPECT_FALSE(PlayerDataHandler::IsFirstPlayTutorialDone());
  PlayerDataHandler::ResetLoseCounter();
  EXPECT_EQ(PlayerDataHandler::LoseCounter(), 0);
}

TEST_F(PlayerDataHandlerTest, SavedValuesBelowWhatARunCanUseReadAsTheLeastUsableWithoutRewritingTheStore) {
  struct Case {
    const char* key;
    int stored;
    // A plain function pointer takes both the facade's static getters and the lambdas, as those
    // capture nothing.
    int (*read)();
    int expected;
  };
  const Case cases[] = {
      {"Stage", 0, [] { return PlayerDataHandler::Progression().x; }, 1},
      {"Stage", -5, [] { return PlayerDataHandler::Progression().x; }, 1},
      {"Wave", 0, [] { return PlayerDataHandler::Progression().y; }, 1},
      {"Wave", -2, [] { return PlayerDataHandler::Progression().y; }, 1},
      {"WaveIndex", -3, &PlayerDataHandler::ProgressionWave, -1},
      {"WaveIndex", -1, &PlayerDataHandler::ProgressionWave, -1},
      {"AntCountLevel", -1, &PlayerDataHandler::AntCountLevel, 0},
      {"MealProductionLevel", -2, &PlayerDataHandler::MealProductionLevel, 0},
      {"GoldMultiplierLevel", -3, &PlayerDataHandler::GoldMultiplierLevel, 0},
      {"MealMultiplierLevel", -4, &PlayerDataHandler::MealMultiplierLevel, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    services.store->SetInt(c.key, c.stored);
    EXPECT_EQ(c.read(), c.expected);
    // The clamp applies to the returned value only; the damaged number stays saved. A fallback of
    // 99 would reveal a deleted key.
    EXPECT_EQ(services.store->GetInt(c.key, 99), c.stored);
    // Puts a usable value back, because Progression reads Stage and Wave together and a leftover
    // would warn again in the other's rows.
    services.store->SetInt(c.key, c.expected);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "saved Stage 0"));
  // Ten rows but nine warnings: a WaveIndex of -1 is within its range and is read silently.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 9u);
}

// Each key as a number, so that one table covers all of them.
struct Key {
  // The spelling used in the store. Renaming a key in the facade would orphan existing saves, and
  // the tests built on this table would fail.
  const char* name;
  double (*read)();
  // What a missing key reads as, then the inclusive range of the getter. A double holds every
  // 32-bit int exactly, so the comparisons can be exact.
  double defaultValue, least, most;
};

// Flags convert to 0 or 1, hence their upper bound of 1. The other integer keys may go up to
// kMaxInt, and Difficulty has a cap of its own.
const Key kKeys[] = {
    {"Gold", [] { return double(PlayerDataHandler::Gold()); }, 0, 0, kMaxInt},
    {"AntCountLevel", [] { return double(PlayerDataHandler::AntCountLevel()); }, 0, 0, kMaxInt},
    {"MealProductionLevel", [] { return double(PlayerDataHandler::MealProductionLevel()); }, 0, 0, kMaxInt},
    {"GoldMultiplierLevel", [] { return double(PlayerDataHandler::GoldMultiplierLevel()); }, 0, 0, kMaxInt},
    {"MealMultiplierLevel", [] { return double(PlayerDataHandler::MealMultiplierLevel()); }, 0, 0, kMaxInt},
    {"Stage", [] { return double(PlayerDataHandler::Progression().x); }, 1, 1, kMaxInt},
    {"Wave", [] { return double(PlayerDataHandler::Progression().y); }, 1, 1, kMaxInt},
    {"WaveIndex", [] { return double(PlayerDataHandler::ProgressionWave()); }, -1, -1, kMaxInt},
    {"Difficulty", [] { return double(PlayerDataHandler::Difficulty()); }, 1, 0, PlayerDataHandler::kMaxDifficulty},
    {"LoseCounter", [] { return double(PlayerDataHandler::LoseCounter()); }, 0, 0, kMaxInt},
    {"IsFirstPlayTutorialDone", [] { return double(PlayerDataHandler::IsFirstPlayTutorialDone()); }, 0, 0, 1},
    {"IsFirstUpgradeTutorialDone", [] { return double(PlayerDataHandler::IsFirstUpgradeTutorialDone()); }, 0, 0, 1},
};

class SavedValueTest : public PlayerDataHandlerTest {
 protected:
  // SetStored is needed to plant a value of any kind. The cast is unchecked and relies on the
  // fixture's store being the SQLite one.
  engine::SqliteKeyValueStore& Store() { return *static_cast<engine::SqliteKeyValueStore*>(services.store); }
};

TEST_F(SavedValueTest, EveryKeyReadsWhatNoRunCanUseIntoItsRangeWithAWarning) {
  using engine::StoredValue;
  // expected works out the result from the key's row, so four kinds of damage cover twelve keys
  // without 48 written-out answers.
  struct Damage {
    const char* name;
    StoredValue stored;
    double (*expected)(const Key&);
  };
  // Numbers out of range go to the nearest bound, while text or blobs with no number in them give
  // the default. The smallest 64-bit integer is still non-zero after clamping, so a flag reads it
  // as true. The test for 'I' works because only the flags' names start with that letter.
  const Damage damages[] = {
      {"far above", StoredValue::Real(1e300), [](const Key& k) { return k.most; }},
      {"far below", StoredValue::Integer(std::numeric_limits<std::int64_t>::min()),
       [](const Key& k) { return k.name[0] == 'I' ? 1.0 : k.least; }},  // a flag: any non-zero is true
      {"text that is not a number", StoredValue::Text("lots"), [](const Key& k) { return k.defaultValue; }},
      {"a blob", StoredValue::Other(), [](const Key& k) { return k.defaultValue; }},
  };
  for (const Key& key : kKeys) {
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(key.name) + ", " + d.name);
      Store().SetStored(key.name, d.stored);
      // Cleared just before the read, so the count of one belongs to this read alone.
      log.Clear();
      EXPECT_EQ(key.read(), d.expected(key));
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
      // The trailing space keeps "saved Wave " from matching a message about WaveIndex.
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("saved ") + key.name + " "));
      EXPECT_EQ(Store().GetStored(key.name), d.stored) << "the read leaves the store as it was";
    }
    // Leaves the key truly absent for the check below. It also stops a damaged Stage from adding a
    // second warning when the Wave row reads the pair.
    Store().DeleteKey(key.name);
    log.Clear();
    EXPECT_EQ(key.read(), key.defaultValue) << key.name;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "a key never written is no damage";
  }
}

TEST_F(SavedValueTest, ANumberOfAnotherKindIsTakenForWhatItSaysWithinTheRange) {
  using engine::StoredValue;
  // expected is compared with the getter's result, and warning is a piece of the message that must
  // be logged.
  struct Case {
    const char* key;
    StoredValue stored;
    double expected;
    const char* warning;  // nullptr: read as it is
  };
  // A wrong kind is converted first and clamped after: the real 12.9 gives 12, and 9.2e18 gives
  // kMaxInt. Text may have spaces around the number, but "250 gold" falls back to the default. A
  // kind mismatch warns even when the value fits, as with the integer 2 for Difficulty. A flag is
  // clamped as an int before it becomes a truth value, so its message says 2147483647 where the
  // getter gives 1.
  const Case cases[] = {
      {"Gold", StoredValue::Integer(-1000), 0, "saved Gold -1000 is below 0; read as 0"},
      {"Gold", StoredValue::Integer(9200000000000000000), kMaxInt, "is above 2147483647; read as 2147483647"},
      {"Gold", StoredValue::Real(9.2e18), kMaxInt, "holds the real 9.2e+18, not an integer; read as 2147483647"},
      {"Gold", StoredValue::Text("9200000000000000000"), kMaxInt, "holds the text \"9200000000000000000\""},
      {"Gold", StoredValue::Real(12.9), 12, "read as 12"},
      {"Gold", StoredValue::Text(" 250 "), 250, "read as 250"},
      {"Gold", StoredValue::Text("250 gold"), 0, "read as 0, its default"},
      {"Gold", StoredValue::Integer(kMaxInt), kMaxInt, nullptr},
      {"MealMultiplierLevel", StoredValue::Integer(kMaxInt), kMaxInt, nullptr},
      {"MealMultiplierLevel", StoredValue::Real(1e9), 1e9, "holds the real 1e+09, not an integer; read as 1000000000"},
      {"Stage", StoredValue::Text("3"), 3, "read as 3"},
      {"Wave", StoredValue::Real(-2.5), 1, "read as 1"},
      {"WaveIndex", StoredValue::Real(2.0), 2, "read as 2"},
      {"Difficulty", StoredValue::Integer(2), 2, "holds the integer 2, not a real; read as 2"},
      {"Difficulty", StoredValue::Real(-1), 0, "saved Difficulty -1 is below 0; read as 0"},
      {"Difficulty", StoredValue::Real(std::numeric_limits<double>::infinity()), PlayerDataHandler::kMaxDifficulty,
       "saved Difficulty inf is above 1e+06"},
      {"Difficulty", StoredValue::Text("1.5"), 1.5, "read as 1.5"},
      {"Difficulty", StoredValue::Real(1.5), 1.5, nullptr},
      {"IsFirstPlayTutorialDone", StoredValue::Integer(std::int64_t{1} << 40), 1, "read as 2147483647"},
      {"IsFirstPlayTutorialDone", StoredValue::Real(1.0), 1, "read as 1"},
      {"IsFirstPlayTutorialDone", StoredValue::Text("0"), 0, "read as 0"},
  };
  for (const Case& c : cases) {
    // Each case's key must have a row in kKeys, since the result is dereferenced directly.
    // Converting to std::string compares the letters; two char pointers would compare addresses.
    const Key& key =
        *std::find_if(std::begin(kKeys), std::end(kKeys), [&](const Key& k) { return std::string(k.name) == c.key; });
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(static_cast<int>(c.stored.kind)));
    Store().SetStored(c.key, c.stored);
    log.Clear();
    EXPECT_EQ(key.read(), c.expected);
    if (c.warning) {
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
      // Matches a part of the message, and prints the last logged line when it is not found.
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning))
          << (log.lines().empty() ? "" : log.lines().back().text);
    } else {
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    }
    Store().DeleteKey(c.key);
  }
}

TEST_F(SavedValueTest, GoldSavedBeyondTheIntRangeIsKeptAtTheMostWhenGoldIsGained) {
  UIManager* ui = MakeGoldCounter();
  Store().SetStored("Gold", engine::StoredValue::Real(9.2e18));
  // The stored real reads as kMaxInt, and adding 10 stays there. Unlike a read, this write
  // replaces the damaged value with a proper integer.
  PlayerDataHandler::GainGold(10);
  EXPECT_EQ(services.store->GetStored("Gold"), engine::StoredValue::Integer(kMaxInt));
  EXPECT_EQ(ui->goldText->text(), "2147483647");
  Store().SetStored("Gold", engine::StoredValue::Integer(-1000));
  // The gain is added to the clamped 0 and not to -1000, so the result is 10 instead of -990.
  PlayerDataHandler::GainGold(10);
  EXPECT_EQ(PlayerDataHandler::Gold(), 10);
  EXPECT_EQ(ui->goldText->text(), "10");
}

TEST_F(PlayerDataHandlerTest, AStageAdvancedFromADamagedSaveStartsFromStageOne) {
  services.store->SetInt("Stage", -4);
  services.store->SetInt("Wave", 0);
  PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
  // Stage -4 and wave 0 both read as 1, so the next wave is {1, 2}; finishing the stage then gives
  // {2, 1}.
  PlayerDataHandler::UpdateCheckpoint(false);
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 2}));
  PlayerDataHandler::UpdateCheckpoint(true);
  EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{2, 1}));
}

// One launch of the game on a save file: the services are built on it and torn down at the end,
// as the app does at start-up and exit.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& prefs) : _services(engine::SqliteKeyValueStore::Open(prefs)) {}

 private:
  // Owns the opened store, so leaving the scope of a Launch closes the save file.
  testing_support::HeadlessServices _services;
};

// Uses no fixture, because each Launch brings its own services. The first block has to end before
// the second opens the same file.
TEST(SavedKeysAcrossRestartsTest, ARunsWorthOfKeysSurvivesARestartOfTheStore) {
  testing_support::TempDir dir;
  // The test never creates the "profile" folder, so opening the store has to.
  auto prefs = dir / "profile" / "prefs.sqlite3";
  {
    Launch first(prefs);
    // A first launch: the tutorial stage is won, gold is mined and spent, a later run is lost.
    PlayerDataHandler::SetDifficulty(1.0f);
    // Overwritten twice below: the finished stage resets it to -1, and the later run sets it to 3.
    PlayerDataHandler::SetProgressionWave(0);
    PlayerDataHandler::GainGold(180);
    // Moves {1, 1} to {1, 2}. The finished stage further down returns it to {1, 1}, since the
    // tutorial is not done at that point.
    PlayerDataHandler::UpdateCheckpoint(false);
    DifficultyHandler::IncreaseDifficulty(false);
    PlayerDataHandler::UpdateCheckpoint(true);
    DifficultyHandler::IncreaseDifficulty(true);
    DifficultyHandler::CheckLoseAdjustment(true);
    // Comes after the stage's checkpoint on purpose of the rule above: with the flag already set,
    // that checkpoint would have raised the stage to 2.
    PlayerDataHandler::CompleteFirstPlayTutorial();
    // 180 gained less 40 leaves the 140 read after the restart.
    ASSERT_TRUE(PlayerDataHandler::TrySpendGold(40));
    PlayerDataHandler::UpgradeAntCount();
    PlayerDataHandler::UpgradeGold();
    PlayerDataHandler::CompleteFirstUpgradeTutorial();
    PlayerDataHandler::SetProgressionWave(3);
    // Only a wave is finished here, so the progression goes to {1, 2} and the wave index stays 3.
    PlayerDataHandler::UpdateCheckpoint(false);
    // The lost run raises the lose counter to 1 and eases the difficulty from 1.4 to 1.3.
    DifficultyHandler::CheckLoseAdjustment(false);
  }
  {
    Launch second(prefs);
    // The first store is gone by now, so these values can only come from the file.
    EXPECT_EQ(PlayerDataHandler::Gold(), 140);
    EXPECT_EQ(PlayerDataHandler::AntCountLevel(), 1);
    EXPECT_EQ(PlayerDataHandler::MealProductionLevel(), 0);
    EXPECT_EQ(PlayerDataHandler::GoldMultiplierLevel(), 1);
    EXPECT_EQ(PlayerDataHandler::MealMultiplierLevel(), 0);
    EXPECT_EQ(PlayerDataHandler::Progression(), (Vector2Int{1, 2}));
    EXPECT_EQ(PlayerDataHandler::ProgressionWave(), 3);
    // The tolerance absorbs the float rounding of the separate steps.
    EXPECT_NEAR(PlayerDataHandler::Difficulty(), 1.3f, 1e-5f);  // 1 + 0.1 + 0.3, eased by 0.1
    EXPECT_EQ(PlayerDataHandler::LoseCounter(), 1);
    EXPECT_TRUE(PlayerDataHandler::IsFirstPlayTutorialDone());
    EXPECT_TRUE(PlayerDataHandler::IsFirstUpgradeTutorialDone());
  }
}

}  // namespace
