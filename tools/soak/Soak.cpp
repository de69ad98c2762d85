// Plays the real game scene headless over and over with random touches, taps and button presses
// (each run seeded from --seed and its number), and reports the runs, the frames, the wins, the
// losses, the runs cut off by --max-frames and every Error line logged. A crash or a sanitizer
// report ends the process with its own report.
//
// With --pilot the finger instead steers like a player who heads for the food and the rocks ahead
// and the boss, buys every upgrade it can afford before a run, and presses the buttons as soon as
// a player would; the wins and losses are then told per stage (T for the tutorial stage), with the
// gold the runs paid and the player's strength when the boss first noticed it.
//
// --saves N plays N fresh saves instead of one, each until its first run of stage --until ends (3
// unless given) or it has played --runs runs; it tells per stage how many saves won it at the first
// attempt and within three, and the gold a save had earned by its second lost run of stage 1.
//
// --retry plays the boss wave alone, as the run after a loss at the boss does: every run starts at
// the stage's last wave with the start ants, no upgrades and no gold, the difficulty that a player
// who came straight through has after that loss, and one of the stage's wave templates in turn as
// the boss wave. --stage T or --stage N keeps to one stage; otherwise the runs take the tutorial
// stage and every stage in turn. It tells per template how often the boss was beaten and the gold.
//
//   tunnelwick_soak [--runs N] [--seed S] [--max-frames F] [--pilot] [--saves N] [--until S]
//                   [--retry] [--stage T|N] [--quiet]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/Component/UI/QMButton/QMButton.h"
#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/DifficultyHandler.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/TutorialManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "Tunnelwick/Scripts/UI/EndGameController.h"
#include "Tunnelwick/Scripts/UI/UpgradeButton.h"
#include "app/program/HeadlessGame.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/timing/Time.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using Tunnelwick::Data::PlayerDataHandler;
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::UIManager;

struct Options {
  bool pilot = false;  // steer like a player who collects, instead of at random
  bool retry = false;  // every run is the boss wave alone, from the start ants
  std::string stage;   // with retry: "T" or a stage number; empty for all
  int runs = 100;      // in all, or with saves per save
  int saves = 0;       // fresh saves; 0 plays every run on one save
  int until = 3;       // with saves: a save ends after its first run of this stage
  std::uint32_t seed = 1;
  long long maxFrames = 20000;  // per run
  bool quiet = false;
};

// The soak's own random stream, apart from the game's.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double Next() {
    _state ^= _state << 13, _state ^= _state >> 7, _state ^= _state << 17;
    return static_cast<double>(_state >> 11) * (1.0 / 9007199254740992.0);
  }
  bool Chance(double p) { return Next() < p; }
  float Range(float lo, float hi) { return lo + static_cast<float>(Next()) * (hi - lo); }

 private:
  std::uint64_t _state;
};

// One finger that comes and goes: mostly pushing the stick downward, sometimes anywhere, and taps.
class Monkey {
 public:
  Monkey(InputSystem& input, Dice& dice) : _input(input), _dice(dice) {}

  void Step() {
    if (_tapUp) {
      _input.QueueFingerUp(1, *_tapUp);
      _tapUp.reset();
    } else if (_dice.Chance(0.01)) {
      Vector2 at{_dice.Range(0, 1080), _dice.Range(0, 1920)};
      _input.QueueFingerDown(1, at);
      _tapUp = at;
    }
    if (!_down) {
      if (_dice.Chance(0.08)) {
        _origin = {_dice.Range(100, 980), _dice.Range(150, 1400)};
        _input.QueueFingerDown(0, _origin);
        _down = true;
        _aim = Aim();
      }
      return;
    }
    if (_dice.Chance(0.03)) _aim = Aim();
    if (_dice.Chance(0.01)) {
      _input.QueueFingerUp(0, _origin + _aim);
      _down = false;
      return;
    }
    _input.QueueFingerMove(0, _origin + _aim);
  }

  // Lets go of everything (before a reload).
  void Release() {
    if (_down) _input.QueueFingerUp(0, _origin + _aim);
    if (_tapUp) _input.QueueFingerUp(1, *_tapUp);
    _down = false;
    _tapUp.reset();
  }

 private:
  Vector2 Aim() {
    float x = _dice.Range(-1, 1), y = _dice.Chance(0.75) ? _dice.Range(-1, -0.3f) : _dice.Range(-1, 1);
    float length = _dice.Range(0, 200);
    float n = std::sqrt(x * x + y * y);
    return n > 0 ? Vector2{x / n * length, y / n * length} : Vector2{};
  }

  InputSystem& _input;
  Dice& _dice;
  bool _down = false;
  Vector2 _origin{}, _aim{};
  std::optional<Vector2> _tapUp;
};

// Holds one finger on the stick during a run and pushes it toward the scripted player's goal.
class Pilot {
 public:
  explicit Pilot(InputSystem& input) : _input(input) {}

  void Step(bool running, int quietFrames) {
    if (!running) {
      Release();
      return;
    }
    if (!_down) {
      // The stick takes a finger only after a frame without any.
      if (quietFrames < 2) return;
      _input.QueueFingerDown(0, _origin);
      _down = true;
      return;
    }
    auto* colony = GameManager::Instance()->PlayerColony();
    if (!colony) return;
    Vector2 to = Tunnelwick::App::HeadlessGame::Goal(Tunnelwick::App::HeadlessGame::Policy::Collect) - colony->Center();
    float length = to.magnitude();
    _input.QueueFingerMove(0, _origin + (length > 1e-3f ? to * (140.0f / length) : Vector2{0, -140}));
  }

  void Release() {
    if (_down) _input.QueueFingerUp(0, _origin);
    _down = false;
  }

 private:
  InputSystem& _input;
  bool _down = false;
  Vector2 _origin{540, 560};
};

// One boss wave to retry: a stage ("T" or its number) and one of its wave templates.
struct RetrySlot {
  std::string stage;
  int index;         // into the stage's Waves
  std::string name;  // the template's
};

// The save of a player who came straight through to the stage's last wave and lost there once:
// each passed end line added its step, the loss took one back. No gold, no upgrades.
void WriteRetrySave(const RetrySlot& slot, int tutorialWaves, int stageWaves) {
  bool tutorial = slot.stage == "T";
  int stage = tutorial ? 1 : std::atoi(slot.stage.c_str());
  int last = tutorial ? tutorialWaves : stageWaves;
  using Tunnelwick::Managers::DifficultyHandler;
  const float wave = DifficultyHandler::kWaveStep, stageDone = DifficultyHandler::kStageStep;
  float difficulty = 1.0f + wave * static_cast<float>(tutorialWaves - 1);
  if (!tutorial)
    difficulty += stageDone + static_cast<float>(stage - 1) * (wave * static_cast<float>(stageWaves - 1) + stageDone) +
                  wave * static_cast<float>(stageWaves - 1);
  PlayerDataHandler::SetIsFirstPlayTutorialDone(!tutorial);
  PlayerDataHandler::SetIsFirstUpgradeTutorialDone(!tutorial);
  PlayerDataHandler::SetProgression({stage, last});
  PlayerDataHandler::SetProgressionWave(slot.index);
  PlayerDataHandler::SetDifficulty(difficulty - DifficultyHandler::kLossEase);
  PlayerDataHandler::SetLoseCounter(1);
  PlayerDataHandler::SetGold(0);
  PlayerDataHandler::SetAntCountLevel(0);
  PlayerDataHandler::SetMealProductionLevel(0);
  PlayerDataHandler::SetGoldMultiplierLevel(0);
  PlayerDataHandler::SetMealMultiplierLevel(0);
}

// Counts of runs that ended, with the gold they paid.
struct Tally {
  int won = 0, lost = 0;
  long long gold = 0, lostGold = 0;
  int leastGold = -1;
  // The player's strength when the boss first noticed it, over the runs that got that far.
  std::vector<float> atBoss;
  void Add(bool win, int runGold) {
    (win ? won : lost) += 1;
    gold += runGold;
    if (!win) lostGold += runGold;
    leastGold = leastGold < 0 ? runGold : std::min(leastGold, runGold);
  }
  int Runs() const { return won + lost; }
};

std::string Percent(int part, int whole) {
  if (whole == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * part / whole);
  return text;
}

std::string Mean(long long sum, int count) {
  if (count == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(sum) / count);
  return text;
}

// Stage keys in play order: T, then 1, 2, ...
bool StageBefore(const std::string& a, const std::string& b) {
  if (a == "T" || b == "T") return a == "T" && b != "T";
  return std::atoi(a.c_str()) < std::atoi(b.c_str());
}

int Usage() {
  std::cerr << "usage: tunnelwick_soak [--runs N] [--seed S] [--max-frames F] [--pilot] [--saves N] [--until S]\n"
               "                       [--retry] [--stage T|N] [--quiet]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--runs" || a == "--seed" || a == "--max-frames" || a == "--saves" || a == "--until") {
      const char* v = next();
      if (!v) return Usage();
      long long n = std::atoll(v);
      if (n <= 0) return Usage();
      if (a == "--runs") o.runs = static_cast<int>(n);
      else if (a == "--seed") o.seed = static_cast<std::uint32_t>(n);
      else if (a == "--saves") o.saves = static_cast<int>(n);
      else if (a == "--until") o.until = static_cast<int>(n);
      else o.maxFrames = n;
    } else if (a == "--stage") {
      const char* v = next();
      if (!v || (std::string(v) != "T" && std::atoi(v) <= 0)) return Usage();
      o.stage = v;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--pilot") {
      o.pilot = true;
    } else if (a == "--retry") {
      o.pilot = o.retry = true;
    } else {
      return Usage();
    }
  }
  if (o.retry && o.saves > 0) return Usage();

  long long errors = 0;
  std::vector<std::string> firstErrors;
  Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level != LogLevel::Error) return;
    ++errors;
    if (firstErrors.size() < 20) firstErrors.emplace_back(text);
  });

  std::optional<Tunnelwick::App::HeadlessGame> game;
  game.emplace();
  constexpr float kFrame = Tunnelwick::App::HeadlessGame::kFrame;
  // Frames after a load before the pilot touches a button: as a player's first tap would, it comes
  // after the tutorials have taken the buttons.
  constexpr long long kSettleFrames = 10;
  // A third finger on a button: down in one frame, up in the next.
  auto Press = [&](Transform* button) {
    Vector2 at = Tunnelwick::App::HeadlessGame::ScreenOf(button);
    game->input().QueueFingerDown(2, at);
    game->engine().Tick(kFrame);
    game->input().QueueFingerUp(2, at);
  };
  auto Reload = [&]() {
    game->engine().Tick(kFrame);
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene(0);
    game->engine().Tick(kFrame);
  };

  // The boss waves to retry, read from the loaded scene.
  std::vector<RetrySlot> slots;
  int tutorialWaves = 0, stageWaves = 5;  // a stage run draws five of its templates
  if (o.retry) {
    const auto& tutorial = Tunnelwick::Managers::TutorialManager::Instance()->TutorialStage().Waves;
    const auto& stages = GameManager::Instance()->stages;
    tutorialWaves = static_cast<int>(tutorial.size());
    auto add = [&](const std::string& key, const std::vector<Prefab>& waves) {
      for (std::size_t i = 0; i < waves.size(); ++i) slots.push_back({key, static_cast<int>(i), waves[i].name()});
    };
    if (o.stage.empty() || o.stage == "T") add("T", tutorial);
    if (o.stage.empty())
      for (std::size_t s = 0; s < stages.size(); ++s) add(std::to_string(s + 1), stages[s].Waves);
    else if (o.stage != "T")
      add(o.stage, stages[static_cast<std::size_t>(std::atoi(o.stage.c_str()) - 1) % stages.size()].Waves);
    if (slots.empty()) return Usage();
  }

  long long frames = 0, wins = 0, losses = 0, cutOff = 0, purchases = 0;
  std::map<std::string, Tally> byStage;
  std::map<std::pair<std::string, int>, Tally> bySlot;
  std::map<std::string, std::map<int, int>> lostAtWave;  // per stage: losses by the wave they came at
  // Per fresh save: the attempts at each stage until its first win (0 while not won).
  struct SaveRecord {
    std::map<std::string, int> attempts, wonAt;
    long long earned = 0;
    std::optional<long long> earnedAtSecondLoss1;
  };
  std::vector<SaveRecord> records(1);
  int saveRuns = 0;
  int totalRuns = o.saves > 0 ? o.saves * o.runs : o.runs;
  auto started = std::chrono::steady_clock::now();
  for (int run = 0; run < totalRuns; ++run) {
    if (o.saves > 0 && saveRuns >= o.runs) {
      // This save used up its runs without reaching its last stage.
      if (static_cast<int>(records.size()) == o.saves) break;
      game.reset();
      game.emplace();
      records.emplace_back();
      saveRuns = 0;
    }
    auto& input = game->input();
    Engine* engine = &game->engine();
    Random::InitState(o.seed * 100003u + static_cast<std::uint32_t>(run));
    Dice dice(o.seed * 1000003ull + static_cast<std::uint64_t>(run));
    Monkey monkey(input, dice);
    Pilot pilot(input);
    const RetrySlot* slot = o.retry ? &slots[static_cast<std::size_t>(run) % slots.size()] : nullptr;
    if (slot) {
      WriteRetrySave(*slot, tutorialWaves, stageWaves);
      // The fresh save's first-play tutorial holds every button locked until its run is won; the
      // retry's save skips that run.
      Quillmere::QMHelpers::Component::UI::QMButton::QMButton::LockAll(false);
      Reload();
    }
    int quietFrames = 0;  // frames since a button was pressed
    std::string stage;    // the stage this run plays: its number, or T for the tutorial
    bool ended = false;
    std::optional<float> strengthAtBoss;
    long long runFrames = 0;
    // Until the end screen shows, then until its continue button (or a tap on it) reloads.
    for (; runFrames < o.maxFrames; ++runFrames) {
      GameManager* manager = GameManager::Instance();
      UIManager* ui = UIManager::Instance();
      if (manager && ui) {
        if (stage.empty() && manager->GameState() != GameManager::State::NotStarted)
          stage =
              PlayerDataHandler::IsFirstPlayTutorialDone() ? std::to_string(PlayerDataHandler::Progression().x) : "T";
        if (!strengthAtBoss && manager->CurrentBoss() && manager->PlayerColony() &&
            Vector2::Distance(manager->CurrentBoss()->Center(), manager->PlayerColony()->Center()) <
                manager->CurrentBoss()->noticeRadius)
          strengthAtBoss = manager->PlayerColony()->Power();
        if (!ended && manager->GameState() == GameManager::State::End) {
          ended = true;
          if (strengthAtBoss) byStage[stage].atBoss.push_back(*strengthAtBoss);
          bool won = ui->endGameController->victoryText->text() == "Victory!";
          (won ? wins : losses) += 1;
          byStage[stage].Add(won, manager->collectedGold);
          if (!won) ++lostAtWave[stage][PlayerDataHandler::Progression().y];
          if (slot) bySlot[{slot->stage, slot->index}].Add(won, manager->collectedGold);
          SaveRecord& record = records.back();
          record.earned += manager->collectedGold;
          if (!record.wonAt[stage]) {
            int attempt = ++record.attempts[stage];
            if (won) record.wonAt[stage] = attempt;
            else if (stage == "1" && attempt == 2) record.earnedAtSecondLoss1 = record.earned;
          }
          if (slot) break;  // the next retry writes its own save
        }
        if (manager->GameState() == GameManager::State::NotStarted && ended) break;  // reloaded
        // The pilot spends its gold in the shop before it starts a run.
        if (o.pilot && !o.retry && runFrames >= kSettleFrames &&
            manager->GameState() == GameManager::State::NotStarted && ui->startButton &&
            (ui->startButton->gameObject()->activeInHierarchy() || ui->upgradeScreen->activeSelf())) {
          // The first-upgrade tutorial locks PLAY and leads through the shop's button to an entry,
          // which it unlocks only once the shop is open.
          const bool led = !ui->startButton->interactable();
          if (led && ui->upgradeButton->interactable() && !ui->upgradeScreen->activeSelf()) {
            Press(ui->upgradeButton->transform());
            engine->Tick(kFrame);
          }
          for (const auto& entry : ui->upgradeButtons) {
            if (!entry || !entry->Button()->interactable()) continue;
            if (!ui->upgradeScreen->activeSelf()) Press(ui->upgradeButton->transform());
            engine->Tick(kFrame);
            int gold = PlayerDataHandler::Gold();
            Press(entry->Button()->transform());
            engine->Tick(kFrame);
            if (PlayerDataHandler::Gold() < gold) ++purchases;
          }
          if (!led && ui->upgradeScreen->activeSelf()) ui->ShowGameScreen(true);
        }
        double chance = o.pilot ? 1.0 : 0.02;
        if (ui->startButton && ui->startButton->gameObject()->activeInHierarchy() &&
            (!o.pilot || runFrames >= kSettleFrames) && dice.Chance(chance))
          Press(ui->startButton->transform()), quietFrames = 0;
        if (ended && ui->endGameController->continueButton && dice.Chance(chance))
          Press(ui->endGameController->continueButton->transform()), quietFrames = 0;
        if (o.pilot) {
          auto state = manager->GameState();
          pilot.Step(state == GameManager::State::Playing || state == GameManager::State::BossFight, quietFrames);
        }
      }
      if (!o.pilot) monkey.Step();
      engine->Tick(kFrame);
      ++quietFrames;
    }
    frames += runFrames;
    ++saveRuns;
    if (runFrames >= o.maxFrames) {
      ++cutOff;
      monkey.Release();
      pilot.Release();
      Reload();
    } else if (slot) {
      pilot.Release();
    }
    if (o.saves > 0 && !stage.empty() && stage != "T" && std::atoi(stage.c_str()) >= o.until) {
      // This save has played its first run of the last stage asked for.
      if (static_cast<int>(records.size()) == o.saves) break;
      saveRuns = o.runs;
    }
    if (!o.quiet && (run + 1) % 10 == 0)
      std::cout << "runs " << run + 1 << "  wins " << wins << "  losses " << losses << "  cut off " << cutOff
                << "  stage " << PlayerDataHandler::Progression().x << "  errors " << errors << std::endl;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::vector<std::string> stages;
  for (const auto& [key, tally] : byStage) stages.push_back(key);
  std::sort(stages.begin(), stages.end(), StageBefore);
  std::cout << "runs " << wins + losses + cutOff << "\nframes " << frames << "\nwins " << wins << "\nlosses " << losses
            << "\ncut off " << cutOff << "\nupgrades bought " << purchases << "\nerrors " << errors << "\nseconds "
            << seconds << "\n";
  for (const std::string& key : stages) {
    const Tally& t = byStage[key];
    std::cout << "stage " << key << ": " << t.won << " won, " << t.lost << " lost (" << Percent(t.won, t.Runs())
              << "), gold per run " << Mean(t.gold, t.Runs()) << ", least " << t.leastGold << ", per lost run "
              << Mean(t.lostGold, t.lost);
    if (!t.atBoss.empty()) {
      std::vector<float> sorted = t.atBoss;
      std::sort(sorted.begin(), sorted.end());
      auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
      std::cout << "; strength at the boss (" << sorted.size() << " runs) least " << sorted.front() << ", tenth "
                << at(0.1) << ", median " << at(0.5) << ", most " << sorted.back();
    }
    if (!lostAtWave[key].empty()) {
      std::cout << "; lost at wave";
      for (const auto& [wave, count] : lostAtWave[key]) std::cout << " " << wave << ": " << count;
    }
    std::cout << "\n";
  }
  for (const auto& [key, t] : bySlot) {
    const RetrySlot* s = nullptr;
    for (const RetrySlot& candidate : slots)
      if (candidate.stage == key.first && candidate.index == key.second) s = &candidate;
    std::cout << "retry stage " << key.first << " wave " << key.second << " " << (s ? s->name : "?") << ": " << t.won
              << " of " << t.Runs() << " beat the boss (" << Percent(t.won, t.Runs()) << "), gold per run "
              << Mean(t.gold, t.Runs()) << ", least " << t.leastGold << "\n";
  }
  if (o.saves > 0) {
    std::cout << "saves " << records.size() << "\n";
    for (const std::string& key : stages) {
      int reached = 0, first = 0, withinThree = 0, decided = 0;
      for (const SaveRecord& r : records) {
        auto at = r.attempts.find(key);
        if (at == r.attempts.end()) continue;
        ++reached;
        int wonAt = r.wonAt.count(key) ? r.wonAt.at(key) : 0;
        if (wonAt == 1) ++first;
        // Within three is known once the save won or lost three times.
        if (wonAt > 0 || at->second >= 3) ++decided, withinThree += (wonAt > 0 && wonAt <= 3);
      }
      std::cout << "saves at stage " << key << ": " << reached << ", won at the first attempt " << first << " ("
                << Percent(first, reached) << ")";
      bool last = key != "T" && std::atoi(key.c_str()) >= o.until;
      if (decided > 0 && !last)
        std::cout << ", within three attempts " << withinThree << " of " << decided << " ("
                  << Percent(withinThree, decided) << ")";
      std::cout << "\n";
    }
    long long earned = 0;
    int counted = 0;
    for (const SaveRecord& r : records)
      if (r.earnedAtSecondLoss1) earned += *r.earnedAtSecondLoss1, ++counted;
    std::cout << "gold earned by the second lost run of stage 1: " << Mean(earned, counted) << " over " << counted
              << " saves\n";
  }
  for (const std::string& e : firstErrors) std::cout << "error: " << e << "\n";
  return errors == 0 ? 0 : 1;
}
