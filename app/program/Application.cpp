#include "app/program/Application.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "Tunnelwick/Scripts/Data/DebugConsoleOptions.h"
#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "app/GameScene.h"
#include "app/program/DeveloperOverlay.h"
#include "app/program/GameSystems.h"
#include "app/program/RenderSetup.h"
#include "app/program/StopSignal.h"
#include "engine/Engine.h"
#include "engine/assets/DataError.h"
#include "engine/audio/SoundManager.h"
#include "engine/backends/null/RecordingAudioDevice.h"
#include "engine/backends/null/RecordingUrlOpener.h"
#include "engine/backends/sdl/SdlControllerHapticDevice.h"
#include "engine/backends/sdl/SdlMixerAudioDevice.h"
#include "engine/backends/sdl/SdlUrlOpener.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/sqlite/SqliteKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/debug/DebugConsole.h"
#include "engine/display/Display.h"
#include "engine/display/DisplaySettings.h"
#include "engine/display/FramePacer.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Locale.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/EventJournal.h"
#include "engine/sdk/JournalAnalyticsSdk.h"
#include "engine/sdk/JournalPublisherSdk.h"
#include "engine/services/Services.h"

namespace Tunnelwick::App {
namespace {

using Data::GamePaths;

void Fail(const std::string& message) { std::cerr << "tunnelwick: " << message << "\n"; }

}  // namespace

Application::Application(AppOptions options) : _options(std::move(options)) {}

Application::~Application() { Shutdown(); }

int Application::Run() {
  int status = 1;
  try {
    status = Start();
    if (status == 0) {
      Loop();
      if (_options.screenshot && !RenderSetup::SaveScreenshot(*_engine, *_options.screenshot)) status = 1;
    }
  } catch (const std::exception& e) {
    Fail(e.what());
    status = 1;
  }
  Shutdown();
  return status;
}

int Application::Start() {
  StopSignal::Install();
  engine::Locale::InitFromEnvironment();

  // What the run needs from outside is checked before anything opens or is written.
  std::filesystem::path saves = GamePaths::SaveFolder(_options.dataDir);
  std::filesystem::path assets = GamePaths::AssetRoot();
  if (_options.touches) {
    std::string error;
    _touches = TouchScript::Load(*_options.touches, error);
    if (!_touches) {
      Fail(error);
      return 2;
    }
  }
  // So are the scene and level files: a broken one is reported before a window opens.
  auto scene = std::make_shared<GameScene>(assets);

  // A headless screenshot still needs pixels: SDL's offscreen driver with the software renderer
  // draws the same pixels on every machine.
  bool headlessPixels = _options.headless && _options.screenshot;
  if (headlessPixels) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }
  std::unique_ptr<engine::SdlWindow> window;
  if (!_options.headless || headlessPixels) {
    std::string error;
    engine::SdlWindow::Options windowOptions;
    if (headlessPixels) windowOptions.size = _options.size.value_or(engine::SdlWindow::kReferenceSize);
    else if (_options.size) windowOptions.size = _options.size;
    window = engine::SdlWindow::Open(windowOptions, error);
    if (!window) {
      if (headlessPixels) Fail("cannot draw offscreen: " + error);
      else Fail(error + "; run with --headless to play without a window");
      return 1;
    }
  }
  _drawn = window != nullptr;

  using namespace engine;
  Services::Clear();
  auto& store = Services::Install<KeyValueStore>(SqliteKeyValueStore::Open(GamePaths::PrefsFile(saves)));
  // Nobody listens to a headless run: it opens no audio device, whose close alone waits tens of
  // milliseconds for SDL's audio thread.
  std::unique_ptr<AudioDevice> audio;
  if (_options.headless) audio = std::make_unique<RecordingAudioDevice>();
  else audio = std::make_unique<SdlMixerAudioDevice>();
  Services::Install<SoundManager>(std::make_unique<SoundManager>(std::move(audio), store));
  Services::Install<Haptics>(std::make_unique<Haptics>(std::make_unique<SdlControllerHapticDevice>()));
  auto journal = std::make_shared<EventJournal>(GamePaths::EventsFile(saves));
  Services::Install<PublisherSdk>(std::make_unique<JournalPublisherSdk>(journal));
  Services::Install<AnalyticsSdk>(std::make_unique<JournalAnalyticsSdk>(journal));
  auto& settings = Services::Install<DisplaySettings>(std::make_unique<DisplaySettings>());
  // A headless run (a script, a test) never starts a browser.
  if (_options.headless) Services::Install<UrlOpener>(std::make_unique<RecordingUrlOpener>());
  else Services::Install<UrlOpener>(std::make_unique<SdlUrlOpener>());

  _engine = std::make_unique<Engine>(EngineConfig{.manualClock = _options.headless});
  // A window run deals differently each time; a headless one replays.
  if (_options.headless) engine::Random::InitState(kHeadlessSeed);
  // The window goes first: its input step feeds the InputSystem's.
  if (window) _window = &_engine->Install(std::move(window));
  InstallGameSystems(*_engine, _window ? _window->drawableSize() : _options.size.value_or(SdlWindow::kReferenceSize),
                     RenderSetup::MakeDevice(_window ? _window->window() : nullptr, assets, headlessPixels));
  if (_options.safeArea) _engine->Get<Display>().OverrideSafeArea(*_options.safeArea);
  if (_window) {
    _window->FollowSettings(settings);
    // The connection lives in the window's own signal, which goes with the window.
    _window->OnDeveloperKey().Subscribe([this] { ToggleDeveloperMode(); });
  }

  SceneManager::AddScene("Game", [scene](Scene& s) { scene->Build(s); });
  SceneManager::LoadScene(0);
  if (_options.developer) ToggleDeveloperMode();
  return 0;
}

void Application::Loop() {
  using Clock = std::chrono::steady_clock;
  engine::FramePacer pacer;
  auto& settings = engine::Services::Get<engine::DisplaySettings>();
  long long frames = 0;
  Clock::time_point last = Clock::now();
  while (!StopSignal::Raised() && !(_window && _window->quitRequested())) {
    Clock::time_point start = Clock::now();
    float dt = _options.headless ? kHeadlessFrame : std::chrono::duration<float>(start - last).count();
    last = start;
    if (_touches) _touches->Feed(frames + 1, *_engine->Find<engine::InputSystem>());
    _engine->Tick(dt);
    if (_options.frames && ++frames >= *_options.frames) break;
    if (!_options.headless)
      std::this_thread::sleep_until(pacer.NextFrameStart(Clock::now(), settings.targetFrameRate()));
  }
}

void Application::Shutdown() {
  // The engine first: its shutdown checkpoints the store; then the services, the store closing
  // last of them.
  _overlay = nullptr;
  _window = nullptr;
  _engine.reset();
  engine::Services::Clear();
  SDL_Quit();
}

void Application::ToggleDeveloperMode() {
  if (_overlay) {
    _overlay->Toggle();
    return;
  }
  auto* console = engine::Services::Find<engine::DebugConsole>();
  if (!console) {
    console = &engine::Services::Install<engine::DebugConsole>(std::make_unique<engine::DebugConsole>());
    Data::DebugConsoleOptions::Register(*console);
  }
  engine::GameObject* holder = engine::GameObject::Create("DeveloperOverlay");
  engine::DontDestroyOnLoad(holder);
  _overlay = holder->AddComponent<DeveloperOverlay>(*console, !_drawn);
  _overlay->SetShown(true);
}

}  // namespace Tunnelwick::App
