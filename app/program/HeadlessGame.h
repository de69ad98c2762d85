#pragma once
// The real game scene on a headless engine, for the tools and benchmarks that play it: every
// service on its headless backend (an in-memory store, recorders for sound, haptics, the SDKs
// and links), the game's systems with the given drawing device on a 1080 x 1920 screen, and the
// scene built from the shipped assets. The publisher's SDK reports ready after the first frame.
#include <memory>

#include "engine/core/Vector2.h"
#include "engine/render/RenderDevice.h"

namespace engine {
class Engine;
class InputSystem;
class Transform;
}  // namespace engine

namespace Tunnelwick::App {

class HeadlessGame {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Without a device, drawing is recorded only. `prepare` runs once the store is installed and
  // before the scene is built (a save to start from).
  explicit HeadlessGame(std::unique_ptr<engine::RenderDevice> device = nullptr, void (*prepare)() = nullptr);
  // The engine goes first, then the services.
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  engine::Engine& engine() { return *_engine; }
  engine::InputSystem& input() { return *_input; }
  void Tick(int frames = 1);

  // The centre of a UI element, in screen pixels.
  static engine::Vector2 ScreenOf(engine::Transform* element);

  // Where a scripted player heads the colony during a run: with Collect the nearest food or
  // ordinary rock ahead, with Charge the nearest obstacle or enemy colony; otherwise straight
  // down. During the boss fight Charge heads for the boss, and Collect once nothing is left
  // ahead or the boss has come close. Needs a run in progress.
  enum class Policy { Collect, Charge };
  static engine::Vector2 Goal(Policy policy);

 private:
  std::unique_ptr<engine::Engine> _engine;
  engine::InputSystem* _input = nullptr;
};

}  // namespace Tunnelwick::App
