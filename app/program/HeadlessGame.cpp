/*
 * Builds a playable game in the constructor and then moves time on only through Tick, in fixed
 * steps of 1/60 second. The services are global and are cleared by both constructor and
 * destructor, so two instances must not be alive together. ScreenOf and Goal are static and find
 * the running game through the main camera and the game manager, so they need a scene that has
 * been loaded.
 */
#include "app/program/HeadlessGame.h"

#include <limits>
#include <optional>

#include "Tunnelwick/Scripts/ColonySystem/EnemyColony.h"
#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/Elements/Food.h"
#include "Tunnelwick/Scripts/Elements/Rock.h"
#include "Tunnelwick/Scripts/Level/Wave.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "app/GameScene.h"
#include "app/program/GameSystems.h"
#include "engine/Engine.h"
#include "engine/audio/SoundManager.h"
#include "engine/backends/null/RecordingAnalyticsSdk.h"
#include "engine/backends/null/RecordingAudioDevice.h"
#include "engine/backends/null/RecordingHapticDevice.h"
#include "engine/backends/null/RecordingPublisherSdk.h"
#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/backends/null/RecordingUrlOpener.h"
#include "engine/backends/sqlite/SqliteKeyValueStore.h"
#include "engine/display/DisplaySettings.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"

namespace Tunnelwick::App {
namespace {

// How near the boss may come before a collector turns to fight it, world units.
constexpr float kBossReach = 4.0f;

}  // namespace

HeadlessGame::HeadlessGame(std::unique_ptr<engine::RenderDevice> device, void (*prepare)()) {
  using namespace engine;
  Services::Clear();
  auto& store = Services::Install<KeyValueStore>(SqliteKeyValueStore::OpenInMemory());
  Services::Install<SoundManager>(std::make_unique<SoundManager>(std::make_unique<RecordingAudioDevice>(), store));
  Services::Install<Haptics>(std::make_unique<Haptics>(std::make_unique<RecordingHapticDevice>()));
  // The publisher and analytics recorders share this one log, so their calls end up in a single
  // record.
  auto calls = MakeSdkCallLog();
  auto& publisher = static_cast<RecordingPublisherSdk&>(
      Services::Install<PublisherSdk>(std::make_unique<RecordingPublisherSdk>(calls)));
  Services::Install<AnalyticsSdk>(std::make_unique<RecordingAnalyticsSdk>(calls));
  Services::Install<DisplaySettings>(std::make_unique<DisplaySettings>());
  Services::Install<UrlOpener>(std::make_unique<RecordingUrlOpener>());
  if (prepare) prepare();

  _engine = std::make_unique<Engine>(EngineConfig{.manualClock = true});
  if (!device) device = std::make_unique<RecordingRenderDevice>();
  InstallGameSystems(*_engine, {1080, 1920}, std::move(device));
  _input = _engine->Find<InputSystem>();
  // The builder lambda holds a share of the scene, which keeps it alive as long as the builder is
  // kept.
  auto scene = std::make_shared<GameScene>(Data::GamePaths::AssetRoot());
  SceneManager::LoadScene(SceneManager::AddScene("Game", [scene](Scene& s) { scene->Build(s); }));
  Tick();
  // Reported between two frames: the scene has already run once, and it gets one more frame to
  // react before the constructor returns.
  publisher.ReportReady();
  Tick();
}

HeadlessGame::~HeadlessGame() {
  // Reset by hand because members are destroyed after this body, which would leave the engine
  // going down with its services already cleared.
  _engine.reset();
  engine::Services::Clear();
}

void HeadlessGame::Tick(int frames) {
  for (int i = 0; i < frames; ++i) _engine->Tick(kFrame);
}

// Corners 0 and 2 are diagonally opposite, so their mean is the centre even when the element is
// rotated. The cast is unchecked: the element must have a RectTransform.
engine::Vector2 HeadlessGame::ScreenOf(engine::Transform* element) {
  engine::Vector3 corners[4];
  static_cast<engine::RectTransform*>(element)->GetWorldCorners(corners);
  engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
  return {p.x, p.y};
}

engine::Vector2 HeadlessGame::Goal(Policy policy) {
  using engine::Vector2;
  Managers::GameManager* game = Managers::GameManager::Instance();
  const ColonySystem::PlayerColony* colony = game->PlayerColony();
  Vector2 c = colony->Center();
  ColonySystem::EnemyColony* boss = game->CurrentBoss();
  // A charge meets the boss at once; a collector takes what the last wave holds first, unless the
  // boss is already upon it.
  if (boss && (policy == Policy::Charge || Vector2::Distance(boss->Center(), c) < kBossReach)) return boss->Center();
  std::optional<Vector2> best;
  float bestDistance = std::numeric_limits<float>::max();
  // Keeps the nearest point within a band from 0.5 above the colony to 9 below it, with no limit
  // sideways. For a colony at y = 0, a point at y = 0.4 counts and one at y = -9.5 does not. On a
  // tie the first one found stays.
  auto consider = [&](Vector2 p) {
    if (p.y > c.y + 0.5f || p.y < c.y - 9.0f) return;  // behind, or beyond the screen below
    float d = (p - c).magnitude();
    if (d < bestDistance) bestDistance = d, best = p;
  };
  for (Level::Wave* wave : {game->PreviousWave(), game->CurrentWave()}) {
    if (!wave) continue;
    // One comparison serves both policies: Charge accepts obstacles, Collect accepts the other
    // rocks. Null entries are skipped.
    for (const auto& rock : wave->rocks)
      if (rock && rock->isObstacle == (policy == Policy::Charge)) consider(rock->transform()->position());
    if (policy == Policy::Collect) {
      for (const auto& food : wave->foods)
        if (food) consider(food->transform()->position());
    } else {
      for (const auto& enemy : wave->enemies)
        if (enemy) consider(enemy->Center());
    }
  }
  if (best) return *best;
  return boss ? boss->Center() : c + Vector2{0.0f, -5.0f};
}

}  // namespace Tunnelwick::App
