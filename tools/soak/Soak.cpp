// Plays the real game scene headless over and over with random touches, taps and button presses
// (each run seeded from --seed and its number), and reports the runs, the frames, the wins, the
// losses, the runs cut off by --max-frames and every Error line logged. A crash or a sanitizer
// report ends the process with its own report.
//
// With --pilot the finger instead steers like a player who heads for the food and the rocks ahead
// and the boss, buys every upgrade it can afford before a run, and presses the buttons at once; the wins and losses are then told per stage (T
// for the tutorial stage), which shows how far a player gets without buying upgrades.
//
//   tunnelwick_soak [--runs N] [--seed S] [--max-frames F] [--pilot] [--quiet]
#include <chrono>
#include <cmath>
#include <optional>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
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
using Tunnelwick::Managers::GameManager;
using Tunnelwick::Managers::UIManager;

struct Options {
  bool pilot = false;  // steer like a player who collects, instead of at random
  int runs = 100;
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
      if (_down) _input.QueueFingerUp(0, _origin);
      _down = false;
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

 private:
  InputSystem& _input;
  bool _down = false;
  Vector2 _origin{540, 560};
};

int Usage() {
  std::cerr << "usage: tunnelwick_soak [--runs N] [--seed S] [--max-frames F] [--pilot] [--quiet]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--runs" || a == "--seed" || a == "--max-frames") {
      const char* v = next();
      if (!v) return Usage();
      long long n = std::atoll(v);
      if (n <= 0) return Usage();
      if (a == "--runs") o.runs = static_cast<int>(n);
      else if (a == "--seed") o.seed = static_cast<std::uint32_t>(n);
      else o.maxFrames = n;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--pilot") {
      o.pilot = true;
    } else {
      return Usage();
    }
  }

  long long errors = 0;
  std::vector<std::string> firstErrors;
  Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level != LogLevel::Error) return;
    ++errors;
    if (firstErrors.size() < 20) firstErrors.emplace_back(text);
  });

  Tunnelwick::App::HeadlessGame game;
  auto& input = game.input();
  constexpr float kFrame = Tunnelwick::App::HeadlessGame::kFrame;
  Engine* engine = &game.engine();
  // A third finger on a button: down in one frame, up in the next.
  auto Press = [&](Transform* button) {
    Vector2 at = Tunnelwick::App::HeadlessGame::ScreenOf(button);
    input.QueueFingerDown(2, at);
    engine->Tick(kFrame);
    input.QueueFingerUp(2, at);
  };

  long long frames = 0, wins = 0, losses = 0, cutOff = 0, purchases = 0;
  std::map<std::string, std::pair<int, int>> byStage;  // wins, losses
  auto started = std::chrono::steady_clock::now();
  for (int run = 0; run < o.runs; ++run) {
    Random::InitState(o.seed * 100003u + static_cast<std::uint32_t>(run));
    Dice dice(o.seed * 1000003ull + static_cast<std::uint64_t>(run));
    Monkey monkey(input, dice);
    Pilot pilot(input);
    int quietFrames = 0;  // frames since a button was pressed
    std::string stage;    // the stage this run plays: its number, or T for the tutorial
    bool ended = false;
    long long runFrames = 0;
    // Until the end screen shows, then until its continue button (or a tap on it) reloads.
    for (; runFrames < o.maxFrames; ++runFrames) {
      GameManager* manager = GameManager::Instance();
      UIManager* ui = UIManager::Instance();
      if (manager && ui) {
        if (stage.empty() && manager->GameState() != GameManager::State::NotStarted)
          stage = Tunnelwick::Data::PlayerDataHandler::IsFirstPlayTutorialDone()
                      ? std::to_string(Tunnelwick::Data::PlayerDataHandler::Progression().x)
                      : "T";
        if (!ended && manager->GameState() == GameManager::State::End) {
          ended = true;
          bool won = ui->endGameController->victoryText->text() == "Victory!";
          (won ? wins : losses) += 1;
          (won ? byStage[stage].first : byStage[stage].second) += 1;
        }
        if (manager->GameState() == GameManager::State::NotStarted && ended) break;  // reloaded
        // The pilot spends its gold in the shop before it starts a run.
        if (o.pilot && manager->GameState() == GameManager::State::NotStarted && ui->startButton &&
            ui->startButton->gameObject()->activeInHierarchy()) {
          for (const auto& entry : ui->upgradeButtons) {
            if (!entry || !entry->Button()->interactable()) continue;
            if (!ui->upgradeScreen->activeSelf()) Press(ui->upgradeButton->transform());
            engine->Tick(kFrame);
            Press(entry->Button()->transform());
            engine->Tick(kFrame);
            ++purchases;
          }
          if (ui->upgradeScreen->activeSelf()) ui->ShowGameScreen(true);
        }
        double chance = o.pilot ? 1.0 : 0.02;
        if (ui->startButton && ui->startButton->gameObject()->activeInHierarchy() && dice.Chance(chance))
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
    if (runFrames >= o.maxFrames) {
      ++cutOff;
      monkey.Release();
      engine->Tick(kFrame);
      Time::SetTimeScale(1.0f);
      SceneManager::LoadScene(0);
      engine->Tick(kFrame);
    }
    if (!o.quiet && (run + 1) % 10 == 0)
      std::cout << "runs " << run + 1 << "  wins " << wins << "  losses " << losses << "  cut off " << cutOff
                << "  stage " << Tunnelwick::Data::PlayerDataHandler::Progression().x << "  errors " << errors << std::endl;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::cout << "runs " << o.runs << "\nframes " << frames << "\nwins " << wins << "\nlosses " << losses
            << "\ncut off " << cutOff << "\nupgrades bought " << purchases << "\nerrors " << errors << "\nseconds " << seconds << "\n";
  for (const auto& [stage, result] : byStage)
    std::cout << "stage " << stage << ": " << result.first << " won, " << result.second << " lost\n";
  for (const std::string& e : firstErrors) std::cout << "error: " << e << "\n";
  return errors == 0 ? 0 : 1;
}
