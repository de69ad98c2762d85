// A player's process killed at any write of an event that saves several keys: the next start
// must find the keys as they were before the event or as they are after it, never a mix (a
// tutorial replayed from its last wave, a stage entered at its boss, a difficulty step lost).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "support/KilledWrites.h"
#include "support/TempDir.h"
#include "tests/Tunnelwick/Managers/RunFixture.h"

namespace run_test {
namespace {

using State = GameManager::State;
using Saved = std::map<std::string, double>;  // the game's keys that exist, by name

// Difficulty to three places: the states compared differ by a tenth at least.
Saved ReadSaved(const std::filesystem::path& file) {
  auto store = engine::SqliteKeyValueStore::Open(file);
  Saved saved;
  for (const char* key :
       {PlayerDataHandler::kGold, PlayerDataHandler::kAntCountLevel, PlayerDataHandler::kMealProductionLevel,
        PlayerDataHandler::kGoldMultiplierLevel, PlayerDataHandler::kMealMultiplierLevel, PlayerDataHandler::kStage,
        PlayerDataHandler::kWave, PlayerDataHandler::kWaveIndex, PlayerDataHandler::kLoseCounter,
        PlayerDataHandler::kIsFirstPlayTutorialDone, PlayerDataHandler::kIsFirstUpgradeTutorialDone})
    if (store->HasKey(key)) saved[key] = store->GetInt(key, 0);
  if (store->HasKey(PlayerDataHandler::kDifficulty)) {
    double difficulty = store->GetFloat(PlayerDataHandler::kDifficulty, 0.0f);
    saved[PlayerDataHandler::kDifficulty] = std::round(difficulty * 1000.0) / 1000.0;
  }
  return saved;
}

std::string Show(const Saved& saved) {
  std::ostringstream out;
  for (const auto& [key, value] : saved) out << key << "=" << value << " ";
  return out.str();
}

Saved Progress(int stage, int wave, int waveIndex, double difficulty, int loseCounter, bool tutorialDone) {
  return {{PlayerDataHandler::kStage, stage},
          {PlayerDataHandler::kWave, wave},
          {PlayerDataHandler::kWaveIndex, waveIndex},
          {PlayerDataHandler::kDifficulty, difficulty},
          {PlayerDataHandler::kLoseCounter, loseCounter},
          {PlayerDataHandler::kIsFirstPlayTutorialDone, tutorialDone ? 1 : 0}};
}

// The run fixture in a child process, on a store in a file.
class ChildRun : public RunFixture {
 public:
  explicit ChildRun(const std::filesystem::path& file) : RunFixture(engine::SqliteKeyValueStore::Open(file)) {}
  void TestBody() override {}

  using RunFixture::AwaitBoss;
  using RunFixture::BringEndLine;
  using RunFixture::Frame;
  using RunFixture::game;
  using RunFixture::Load;
  using RunFixture::log;
  using RunFixture::Save;
  using RunFixture::Start;
  using RunFixture::StrikeBoss;
};

struct KillCase {
  const char* name;
  // Saves, loads and plays up to the moment before the event; false when it did not get there.
  std::function<bool(ChildRun&)> prepare;
  // The event; false when it did not happen.
  std::function<bool(ChildRun&)> event;
  Saved before, after;
};

void SaveHistory(float difficulty, int loseCounter) {
  PlayerDataHandler::SetDifficulty(difficulty);
  PlayerDataHandler::SetLoseCounter(loseCounter);
}

bool BeatTheBoss(ChildRun& run) {
  if (run.game->GameState() != State::BossFight) return false;
  run.AwaitBoss();
  run.StrikeBoss();
  run.Frame();
  return run.game->GameState() == State::Playing;
}

const KillCase kCases[] = {
    {"TheTutorialStagesEnd",
     [](ChildRun& run) {
       run.Save(1, 3, -1, false);
       SaveHistory(1.2f, 2);
       run.Load();
       run.Start();
       return BeatTheBoss(run);
     },
     [](ChildRun& run) {
       run.BringEndLine();
       return run.game->GameState() == State::End;
     },
     Progress(1, 3, 2, 1.2, 2, false), Progress(1, 1, -1, 1.5, 0, true)},
    {"AStagesEnd",
     [](ChildRun& run) {
       run.Save(3, 5, 1, true);
       SaveHistory(2.0f, 1);
       run.Load();
       run.Start();
       return BeatTheBoss(run);
     },
     [](ChildRun& run) {
       run.BringEndLine();
       return run.game->GameState() == State::End;
     },
     Progress(3, 5, 1, 2.0, 1, true), Progress(4, 1, -1, 2.3, 0, true)},
    {"AWavesEndLine",
     [](ChildRun& run) {
       run.Save(1, 1, -1, false);
       SaveHistory(1.2f, 2);
       run.Load();
       run.Start();
       return run.game->GameState() == State::Playing;
     },
     [](ChildRun& run) {
       run.BringEndLine();
       return run.game->GameState() == State::Playing && PlayerDataHandler::Progression().y == 2;
     },
     Progress(1, 1, 0, 1.2, 2, false), Progress(1, 2, 1, 1.3, 2, false)},
    {"ALoss",
     [](ChildRun& run) {
       run.Save(1, 2, -1, false);
       SaveHistory(1.2f, 0);
       run.Load();
       run.Start();
       return run.game->GameState() == State::Playing;
     },
     [](ChildRun& run) {
       run.game->EndGame(false);
       return run.game->GameState() == State::End;
     },
     Progress(1, 2, 1, 1.2, 0, false), Progress(1, 2, 1, 1.1, 1, false)},
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class KilledSaveTest : public testing::TestWithParam<KillCase> {};

TEST_P(KilledSaveTest, AKillAtAnyWriteLeavesTheStateBeforeOrAfterTheEvent) {
  const KillCase& c = GetParam();
  testing_support::TempDir dir;
  constexpr int kMostWrites = 100;
  int killed = 0;
  for (int n = 1; n <= kMostWrites; ++n) {
    std::filesystem::path file = dir / ("prefs-" + std::to_string(n) + ".sqlite3");
    testing_support::KilledChild end = testing_support::RunKilledAtWrite(n, [&](const std::function<void()>& arm) {
      ChildRun run(file);
      if (!c.prepare(run)) return 4;
      arm();
      if (!c.event(run)) return 5;
      return run.log.Count(engine::LogLevel::Error) == 0 ? 0 : 6;
    });
    Saved saved = ReadSaved(file);
    if (!end.killed) {
      ASSERT_EQ(end.exitCode, 0) << "the child did not play the event through";
      EXPECT_EQ(saved, c.after) << Show(saved);
      break;
    }
    ++killed;
    EXPECT_TRUE(saved == c.before || saved == c.after) << "killed at write " << n << " of the event: " << Show(saved);
  }
  EXPECT_GE(killed, 1) << "the event wrote nothing";
  EXPECT_LT(killed, kMostWrites);
}

INSTANTIATE_TEST_SUITE_P(Events, KilledSaveTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace run_test
