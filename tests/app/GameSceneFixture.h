#pragma once
// The real game scene on a headless engine: every service on its headless backend, the game's
// systems with a recording renderer on a 1080 x 1920 display, and the scene built from the
// shipped assets. Touches go in through the input system in screen pixels (y up), so buttons are
// pressed through the UI event system and the stick is steered as a finger would.
#include <memory>

#include "Tunnelwick/Scripts/ColonySystem/PlayerColony.h"
#include "Tunnelwick/Scripts/Data/GamePaths.h"
#include "Tunnelwick/Scripts/Managers/GameManager.h"
#include "app/GameScene.h"
#include "app/program/GameSystems.h"
#include "app/program/HeadlessGame.h"
#include "engine/backends/null/RecordingRenderDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/HeadlessServices.h"

namespace testing_support {

class GameSceneFixture : public EngineFixture {
 protected:
  GameSceneFixture() : EngineFixture(Bare{}) {
    auto device = std::make_unique<engine::RecordingRenderDevice>();
    recorder = device.get();
    Tunnelwick::App::InstallGameSystems(engine(), {1080, 1920}, std::move(device));
    input = engine().Find<engine::InputSystem>();
  }

  // Builds the scene; with `ready` the publisher's SDK reports ready a frame later, which lifts
  // the waiting screen.
  void LoadGame(bool ready = true) {
    auto scene = std::make_shared<Tunnelwick::App::GameScene>(Tunnelwick::Data::GamePaths::AssetRoot());
    engine::SceneManager::LoadScene(
        engine::SceneManager::AddScene("Game", [scene](engine::Scene& s) { scene->Build(s); }));
    Frame();
    if (ready) {
      services.publisher->ReportReady();
      Frame();
    }
  }

  static engine::Vector2 ScreenOf(engine::Transform* element) {
    return Tunnelwick::App::HeadlessGame::ScreenOf(element);
  }

  // Down in one frame, up at the same place in the next: a click through the event system.
  void Tap(engine::Vector2 pixel, int finger = 0) {
    input->QueueFingerDown(finger, pixel);
    Frame();
    input->QueueFingerUp(finger, pixel);
    Frame();
  }
  void Tap(engine::Transform* element) { Tap(ScreenOf(element)); }

  // Where a finger held on the stick at kStick goes to push the colony toward `policy`'s goal.
  static constexpr engine::Vector2 kStick{540, 700};
  static engine::Vector2 PushToward(Tunnelwick::App::HeadlessGame::Policy policy,
                                    const Tunnelwick::ColonySystem::PlayerColony& colony) {
    engine::Vector2 to = Tunnelwick::App::HeadlessGame::Goal(policy) - colony.Center();
    float length = to.magnitude();
    return kStick + (length > 1e-3f ? to * (140.0f / length) : engine::Vector2{0, -140});
  }
  // Steers for `frames` frames, or until the run ends, with a finger held on the stick.
  void Steer(Tunnelwick::App::HeadlessGame::Policy policy, int frames) {
    using Tunnelwick::Managers::GameManager;
    input->QueueFingerDown(0, kStick);
    Frame();
    for (int i = 0; i < frames && GameManager::Instance()->GameState() != GameManager::State::End; ++i) {
      Tunnelwick::ColonySystem::PlayerColony* colony = GameManager::Instance()->PlayerColony();
      if (!colony) break;
      input->QueueFingerMove(0, PushToward(policy, *colony));
      Frame();
    }
    input->QueueFingerUp(0, kStick);
    Frame();
  }

  HeadlessServices services;
  engine::RecordingRenderDevice* recorder = nullptr;
  engine::InputSystem* input = nullptr;
};

}  // namespace testing_support
