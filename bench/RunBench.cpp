// A whole frame of a run in progress: the real game scene on stage 1, the colony steered down by
// a finger on the stick with two waves placed, the trail, the enemies and the HUD, drawn at
// 1080 x 1920 through SDL's software renderer on the offscreen video driver. Reported: the median,
// the 90th percentile and the worst of 600 frames in milliseconds, and the ants (all, and those on
// screen) and draws of the last frame. The crowded case stops the colony once the second wave is
// placed and gives it 1,000 ants, kept at that many (topped up between the timed frames), all of
// them on screen.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Tunnelwick/Scripts/ColonySystem/Ant.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/Data/PlayerDataHandler.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "Tunnelwick/Scripts/Managers/UIManager.h"
#include "app/program/HeadlessGame.h"
#include "engine/Engine.h"
#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;
using Tunnelwick::ColonySystem::Ant;
using Tunnelwick::Managers::GameManager;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1080, kHeight = 1920;

void BM_RunFrame(benchmark::State& state, int crowd) {
  Log::SetSink([](LogLevel, std::string_view) {});
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  std::filesystem::path assets = Tunnelwick::Data::GamePaths::AssetRoot();

  std::vector<double> ms;
  std::size_t drawn = 0, ants = 0, visible = 0;
  int waves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ms.clear();
    {
      Tunnelwick::App::HeadlessGame game(
          std::make_unique<SdlRenderDevice>(window, assets, SdlRenderDevice::Options{.software = true}), [] {
            // Past both tutorials: the shop's would lock the start button.
            Tunnelwick::Data::PlayerDataHandler::SetIsFirstPlayTutorialDone(true);
            Tunnelwick::Data::PlayerDataHandler::SetIsFirstUpgradeTutorialDone(true);
            Random::InitState(7);  // the same waves every time
          });
      Engine& e = game.engine();
      auto& input = game.input();
      Vector2 start = Tunnelwick::App::HeadlessGame::ScreenOf(
          Tunnelwick::Managers::UIManager::Instance()->startButton->transform());
      input.QueueFingerDown(0, start);
      e.Tick(kFrame);
      input.QueueFingerUp(0, start);
      for (int i = 0; i < 10; ++i) e.Tick(kFrame);  // the finger gone before the stick's

      // Down the level until a second wave is placed, swaying so the trail bends.
      const Vector2 origin{540, 700};
      input.QueueFingerDown(0, origin);
      e.Tick(kFrame);  // the stick appears where the finger went down
      int f = 0;
      auto steer = [&] {
        float sway = static_cast<float>((f / 45) % 2 == 0 ? 90 : -90);
        input.QueueFingerMove(0, origin + Vector2{sway, -120});
        ++f;
      };
      GameManager* run = GameManager::Instance();
      while (f < 60 * 60 && run->GameState() == GameManager::State::Playing && !run->PreviousWave()) {
        steer();
        e.Tick(kFrame);
      }
      if (!run->PreviousWave()) {
        state.SkipWithError("the colony never reached the second wave");
        break;
      }
      auto topUp = [&] {
        auto* colony = run->PlayerColony();
        if (crowd == 0 || !colony) return;
        colony->SetAntLimit(crowd);
        colony->AddAnt(crowd - static_cast<int>(colony->Ants().Count()));
      };
      if (crowd > 0) {
        // The colony stops, so the crowd gathers round it on screen rather than trailing behind.
        input.QueueFingerUp(0, origin);
        topUp();
        for (int i = 0; i < 300; ++i) e.Tick(kFrame);
      }
      state.ResumeTiming();
      for (int i = 0; i < 600; ++i) {
        if (crowd > 0) topUp();
        else steer();
        auto t0 = std::chrono::steady_clock::now();
        e.Tick(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
      state.PauseTiming();
      drawn = e.Find<Renderer>()->drawnLastFrame();
      auto* colony = run->PlayerColony();
      ants = colony ? colony->Ants().Count() : 0;
      visible = 0;
      if (Camera* camera = Camera::main(); camera && colony)
        for (std::size_t i = 0; i < colony->Ants().Count(); ++i) {
          Ant* ant = colony->Ants()[i];
          if (!ant) continue;
          Vector3 v = camera->WorldToViewportPoint(ant->transform()->position());
          if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) ++visible;
        }
      waves = (run->CurrentWave() ? 1 : 0) + (run->PreviousWave() ? 1 : 0);
    }
    state.ResumeTiming();
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (ms.empty()) return;  // skipped with its error

  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["worst_ms"] = ms.back();
  state.counters["drawn"] = static_cast<double>(drawn);
  state.counters["ants"] = static_cast<double>(ants);
  state.counters["ants_on_screen"] = static_cast<double>(visible);
  state.counters["waves"] = waves;
}
BENCHMARK_CAPTURE(BM_RunFrame, run, 0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunFrame, thousand_ants, 1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
