// A whole engine frame with drawing, as the game's busiest screen has it: 500 ant sprites that
// turn every frame, a 200-point trail that moves, and 20 labels of which one changes every few
// frames, drawn at 1080 x 1920 through SDL's software renderer on the offscreen video driver
// (the same pixels as a window). Reported: the median, the 90th percentile and the worst frame in
// milliseconds over 600 frames, and what the renderer drew and dropped in the last frame.
// range(0): 1 with the sprites turning, 0 with them upright (SDL's quicker unturned copy).
#include <benchmark/benchmark.h>
#include <unistd.h>

// The bench does not carry SDL's include folder; Debian keeps the headers under SDL2/.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/backends/sdl/SdlRenderDevice.h"
#include "engine/core/Log.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1080, kHeight = 1920;

// Sets a variable for the benchmark's life and puts back what was there.
class Env {
 public:
  Env(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    ::setenv(name, value, 1);
  }
  ~Env() {
    if (_old) ::setenv(_name.c_str(), _old->c_str(), 1);
    else ::unsetenv(_name.c_str());
  }

 private:
  std::string _name;
  std::optional<std::string> _old;
};

// A 64 x 64 ant-coloured disc as sprites are drawn: opaque inside, a smoothed edge two texels wide,
// transparent corners.
void WriteAntTexture(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      Uint8* px = p + y * s->pitch + x * 4;
      px[0] = 90, px[1] = 40, px[2] = 20;
      px[3] = static_cast<Uint8>(std::clamp((31.0f - d) / 2.0f, 0.0f, 1.0f) * 255.0f);
    }
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

class Spin : public engine::Behaviour {
 public:
  float degreesPerSecond = 90.0f;

 protected:
  void Update() override { transform()->SetRotation(transform()->rotation() + degreesPerSecond * kFrame); }
};

// The trail: a wave up the screen that drifts sideways.
class Wave : public engine::Behaviour {
 public:
  engine::LineRenderer* line = nullptr;
  int frame = 0;

 protected:
  void Update() override {
    std::vector<engine::Vector3> points(200);
    for (int i = 0; i < 200; ++i) {
      float t = static_cast<float>(i) / 199.0f;
      points[static_cast<std::size_t>(i)] = {3.0f * std::sin(t * 12.0f + static_cast<float>(frame) * 0.05f),
                                             -9.0f + 18.0f * t, 0};
    }
    line->SetPositions(std::move(points));
    ++frame;
  }
};

class Counter : public engine::Behaviour {
 public:
  engine::TextMesh* label = nullptr;
  int frame = 0;

 protected:
  void Update() override {
    if (frame++ % 10 == 0) label->SetText(std::to_string(100 + frame / 10));
  }
};

void BM_RenderFrame(benchmark::State& state) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  const bool turning = state.range(0) != 0;
  Env video("SDL_VIDEODRIVER", "offscreen"), render("SDL_RENDER_DRIVER", "software"),
      acceleration("SDL_FRAMEBUFFER_ACCELERATION", "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  std::filesystem::path assets =
      std::filesystem::temp_directory_path() / ("tw-render-bench-" + std::to_string(::getpid()));
  WriteAntTexture(assets / "Sprites/ant.png");

  std::vector<double> ms;
  std::size_t drawn = 0, culled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ms.clear();
    {
      engine::Engine e;
      e.Install(std::make_unique<engine::AnimationSystem>());
      e.Install(std::make_unique<engine::Display>(engine::Vector2Int{kWidth, kHeight}));
      auto& renderer = e.Install(std::make_unique<engine::Renderer>(std::make_unique<engine::SdlRenderDevice>(
          window, assets, engine::SdlRenderDevice::Options{.software = true})));
      auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
      camera->SetOrthographicSize(9.6f);  // 100 pixels a unit

      auto ant = std::make_shared<engine::Sprite>();
      ant->name = "ant";
      ant->texture = "Sprites/ant.png";
      ant->rect = {0, 0, 64, 64};
      ant->pixelsPerUnit = 64.0f / 0.3f;  // 30 pixels across
      for (int i = 0; i < 500; ++i) {
        auto* go = engine::GameObject::Create("ant");
        go->transform()->SetPosition(engine::Vector3{-5.2f + 10.4f * static_cast<float>(i % 25) / 24.0f,
                                                     -9.4f + 18.8f * static_cast<float>(i / 25) / 19.0f, 0});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(ant);
        r->SetSortingOrder(i % 3);
        if (!turning) continue;
        go->transform()->SetRotation(static_cast<float>(i * 37 % 360));
        go->AddComponent<Spin>()->degreesPerSecond = static_cast<float>(30 + i % 90);
      }
      auto* trail = engine::GameObject::Create("trail");
      auto* line = trail->AddComponent<engine::LineRenderer>();
      line->SetStartWidth(0.3f);
      line->SetEndWidth(0.1f);
      line->SetColor({1, 1, 1, 0.8f});
      line->SetSortingOrder(-1);
      trail->AddComponent<Wave>()->line = line;
      for (int i = 0; i < 20; ++i) {
        auto* go = engine::GameObject::Create("label");
        go->transform()->SetPosition(engine::Vector3{-4.0f + 8.0f * static_cast<float>(i % 4) / 3.0f,
                                                     -8.0f + 16.0f * static_cast<float>(i / 4) / 4.0f, 0});
        auto* label = go->AddComponent<engine::TextMesh>();
        label->SetText(std::to_string(100 + i));
        label->SetFontSize(0.4f);
        label->SetSortingOrder(5);
        if (i == 0) go->AddComponent<Counter>()->label = label;
      }
      for (int i = 0; i < 3; ++i) e.Tick(kFrame);  // textures loaded, texts made
      state.ResumeTiming();
      for (int f = 0; f < 600; ++f) {
        auto start = std::chrono::steady_clock::now();
        e.Tick(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      state.PauseTiming();
      drawn = renderer.drawnLastFrame();
      culled = renderer.culledLastFrame();
    }
    state.ResumeTiming();
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  std::error_code ec;
  std::filesystem::remove_all(assets, ec);

  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["worst_ms"] = ms.back();
  state.counters["drawn"] = static_cast<double>(drawn);
  state.counters["culled"] = static_cast<double>(culled);
}
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
