#pragma once
// The engine: owns the scenes and everything in them, and the systems it steps, and runs the
// frame.
//
// One Tick(dt) is one frame, in this order: advance time; input; physics and trigger contacts;
// UI pointer events; Update; frame-stepped routines; main-thread task continuations;
// animators; LateUpdate; UI layout and render; the destroy sweep; a pending scene load; the end
// of the frame. Pending start steps run before every phase that calls into components.
//
// Its parts (objects, scenes, routines, tasks, clock) are classes private to the engine; the
// static facades (Time, SceneManager, FindObjectOfType, ...) reach them through Current(), the
// one engine that runs. Systems (EngineSystem) are installed by whoever assembles the engine.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/core/Assert.h"

namespace engine {

class Collider2D;
class GameObject;
class Scene;

namespace detail {
class Clock;
class ObjectRegistry;
class SceneRegistry;
class RoutineScheduler;
class TaskQueue;
}  // namespace detail

struct EngineConfig {
  // Headless runs take real time from the frames themselves (the sum of Tick's dt), so tests with
  // a fixed step are deterministic; a window uses the steady clock.
  bool manualClock = true;
  // Longest frame that game time accepts; a longer one (a stall) counts as this long.
  float maximumDeltaTime = 1.0f / 3.0f;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that runs, or nullptr. One runs at a time.
  static Engine* Current();

  void Tick(float unscaledDelta);
  bool inFrame() const { return _inFrame; }

  // Installs a system under the interface T it is looked up by (a backend installs as its
  // interface: Install<PhysicsWorld2D>(std::make_unique<Box2DPhysicsWorld2D>())). One per T.
  template <typename T>
  T& Install(std::unique_ptr<T> system) {
    static_assert(std::is_base_of_v<EngineSystem, T>, "a system is an EngineSystem");
    T& installed = *system;
    InstallSystem(typeid(T), std::move(system));
    return installed;
  }
  // The system installed as T, or nullptr.
  template <typename T>
  T* Find() const {
    return static_cast<T*>(FindSystem(typeid(T)));
  }
  // The system installed as T; asserts that there is one.
  template <typename T>
  T& Get() const {
    T* system = Find<T>();
    ENGINE_ASSERT(system != nullptr, std::string("no ") + typeid(T).name() + " is installed in this engine");
    return *system;
  }

  // Runs pending start steps now; systems call it before they call into components.
  void RunPendingStarts();
  // Trigger contact: calls OnTriggerEnter2D(other) on every behaviour of `target` that may be
  // called (alive, not marked, enabled, active). The physics system calls it.
  void SendTriggerEnter(GameObject* target, Collider2D* other);

  // Posts a continuation to the main-thread queue: it runs in this frame's drain if posted before
  // it, otherwise in the next frame's.
  void Post(std::coroutine_handle<> h);
  void Post(std::function<void()> fn);

  // State kept for the engine's whole life, for classes whose values outlive a scene reload (the
  // kit's statics): one T per engine, value-initialised at the first call and destroyed with the
  // engine after its systems, so a fresh engine starts afresh.
  template <typename T>
  T& Local() {
    if (void* found = FindLocal(typeid(T))) return *static_cast<T*>(found);
    auto made = std::make_shared<T>();
    T& local = *made;
    _locals.push_back({typeid(T), std::move(made)});
    return local;
  }

  std::size_t liveRoutineCount() const;

  // The engine's parts, for the engine's own facades; their types are private to the engine.
  detail::Clock& clock() { return *_clock; }
  detail::ObjectRegistry& objects() { return *_objects; }
  detail::SceneRegistry& scenes() { return *_scenes; }
  detail::RoutineScheduler& routines() { return *_routines; }
  detail::TaskQueue& tasks() { return *_tasks; }

  // Called by the scene registry around loads and unloads; each system hears of them.
  void NotifySceneUnload(Scene& scene);
  void NotifySceneLoaded(Scene& scene);

 private:
  struct SystemSlot {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
    std::uint8_t phases;  // bit per Phase
  };
  void InstallSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  EngineSystem* FindSystem(std::type_index type) const;
  void* FindLocal(std::type_index type) const;
  void RunSystems(Phase phase);

  EngineConfig _config;
  bool _inFrame = false;
  std::unique_ptr<detail::Clock> _clock;
  std::unique_ptr<detail::TaskQueue> _tasks;
  std::unique_ptr<detail::RoutineScheduler> _routines;
  std::unique_ptr<detail::ObjectRegistry> _objects;
  std::unique_ptr<detail::SceneRegistry> _scenes;
  std::vector<SystemSlot> _systems;  // install order
  struct LocalSlot {
    std::type_index type;
    std::shared_ptr<void> value;
  };
  std::vector<LocalSlot> _locals;
};

}  // namespace engine
