#pragma once
// A system the engine owns and steps: physics, animation, the renderer, input, the UI and more.
//
// Whoever assembles the engine (the app, a test fixture) creates each system with the backend of
// its choice and installs it; components reach it through the engine they live in
// (`gameObject()->engine().Find<PhysicsWorld2D>()`), never through a process-wide instance. A
// system lives exactly as long as its engine.
#include <cstdint>

namespace engine {

class Engine;
class Scene;

// The frame's phases that systems take part in, in the order the frame runs them.
enum class Phase : std::uint8_t { Input, Physics, UIEvents, Animation, UIRender, EndOfFrame };

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  EngineSystem(const EngineSystem&) = delete;
  EngineSystem& operator=(const EngineSystem&) = delete;

  // Whether Step(phase) is called; asked once, when the system is installed.
  virtual bool StepsIn(Phase phase) const = 0;
  // One step in a phase of the frame. Systems of one phase run in the order they were installed.
  virtual void Step(Phase phase) = 0;
  // Before a scene's objects are destroyed by an unload (their destroy steps have not run yet).
  virtual void OnSceneUnload(Scene& scene) { (void)scene; }
  // After a scene has been built and woken, before sceneLoaded is raised.
  virtual void OnSceneLoaded(Scene& scene) { (void)scene; }
  // The engine is going down: every object has been destroyed; the system goes next.
  virtual void OnShutdown() {}

  // The engine this system is installed in.
  Engine& engine() const { return *_engine; }

 protected:
  EngineSystem() = default;

 private:
  friend class Engine;
  Engine* _engine = nullptr;
};

}  // namespace engine
