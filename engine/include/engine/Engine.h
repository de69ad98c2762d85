#pragma once
// The engine: owns the scenes and everything in them, and runs the frame.
//
// One Tick(dt) is one frame, in this order: advance time; input; physics and trigger contacts;
// UI pointer events; Update; frame-stepped routines; main-thread task continuations;
// animators; LateUpdate; UI layout and render; the destroy sweep; a pending scene load.
// Pending start steps run before every phase that calls into components.
//
// Services hook into their phase with AddSystem. One engine is current at a time; the static
// facades (Time, SceneManager, FindObjectOfType, ...) reach it through Current().
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/timing/Task.h"

namespace engine {

struct EngineConfig {
  // Headless runs take real time from the frames themselves (the sum of Tick's dt), so tests with
  // a fixed step are deterministic; a window uses the steady clock.
  bool manualClock = true;
  float maximumDeltaTime = 1.0f / 3.0f;
};

enum class Phase { Input, Physics, UIEvents, Animation, UIRender, EndOfFrame };

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  void Tick(float unscaledDelta);
  bool inFrame() const { return _inFrame; }

  // A service's step in its phase; systems of one phase run in the order they were added.
  CallbackToken AddSystem(Phase phase, std::function<void()> step);
  void RemoveSystem(CallbackToken token);

  // Runs pending start steps now; services call it before they call into components.
  void RunPendingStarts();

  // Posts a continuation to the main-thread queue: it runs in this frame's drain if posted before
  // it, otherwise in the next frame's.
  void Post(std::coroutine_handle<> h);
  void Post(std::function<void()> fn);
  // Posts to the drain of the next frame, wherever it is called from.
  void PostNextFrame(std::coroutine_handle<> h);

  // Trigger contact: calls OnTriggerEnter2D(other) on every behaviour of `target` that may be
  // called (alive, not marked, enabled, active). The physics service calls it.
  void SendTriggerEnter(GameObject* target, Collider2D* other);

  // Builds a prefab's hierarchy, lets `place` position it, then wakes it (for Instantiate).
  GameObject* InstantiatePrefab(const Prefab& prefab, const std::function<void(GameObject*)>& place);

  std::size_t liveBehaviourCount() const;
  std::size_t liveRoutineCount() const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  friend class SceneManager;
  friend class Time;
  friend class Prefab;
  friend void Destroy(Object*);
  friend void Destroy(Object*, float);
  friend void DontDestroyOnLoad(GameObject*);
  friend Component* detail::FindObjectOfType(bool (*)(Component*), const std::type_info&, bool);
  friend void detail::RegisterOwnerlessFrame(std::coroutine_handle<>);
  friend void detail::UnregisterOwnerlessFrame(std::coroutine_handle<>);
  friend bool detail::FramesAreBeingFreed();
  friend Task<> Delay(int);

  struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, time = 0, unscaledTime = 0;
    unsigned long long frameCount = 0;
    double manualRealtime = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  };

  struct SceneEntry {
    std::string name;
    SceneManager::Builder builder;
  };
  struct PendingLoad {
    int index;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  };
  struct TypeBucket {
    std::vector<Component*> items;
  };
  struct TypeQuery {
    std::vector<std::size_t> buckets;  // buckets whose type is a T
    std::vector<std::size_t> unknown;  // buckets that were empty when checked
    std::size_t bucketsSeen = 0;
  };
  struct Timer {
    double deadline;
    std::coroutine_handle<> handle;
  };
  struct DelayedDestroy {
    float deadline;  // game time
    Ref<Object> target;
  };

  double Realtime() const;

  // Object model.
  GameObject* NewGameObject(std::string name, Transform* parent, bool ui);
  void OnComponentAttached(GameObject* go, Component* c);
  static std::vector<Behaviour*> BehavioursOf(const GameObject* go);
  void WakeObject(GameObject* go);       // Awake (once) and OnEnable of its behaviours
  void WakeSubtree(GameObject* go);      // activation reached the subtree: Awake / OnEnable
  void SleepSubtree(GameObject* go);     // deactivation: OnDisable, routines end
  void RefreshActivity(GameObject* go);  // recompute activeInHierarchy and fire transitions
  void MarkForDestroy(Object* obj);
  void MarkSubtree(GameObject* go);
  void DestroySweep();
  void FreeGameObject(std::unique_ptr<GameObject>& owned);
  void Unregister(Component* c);
  std::vector<std::unique_ptr<GameObject>>& OwnerList(GameObject* go);
  void MoveToScene(GameObject* go, Scene* scene);
  void BeginBuild();
  void EndBuild();
  void CallEnable(Behaviour* b);
  void CallDisable(Behaviour* b);
  void QueueStart(Behaviour* b);
  bool Callable(const Behaviour* b) const;

  // Scenes.
  Scene& ActiveScene();
  void PerformLoad(int index, LoadSceneMode mode);
  void UnloadScene(Scene* scene);
  void ProcessPendingLoads();

  // Routines.
  Coroutine StartRoutine(Behaviour* owner, Routine routine);
  void StepRoutine(const std::shared_ptr<detail::CoroutineState>& state);
  void StopRoutine(const std::shared_ptr<detail::CoroutineState>& state);
  void ResumeDueRoutines();
  bool WaitIsOver(detail::CoroutineState& state);

  // Tasks.
  void DrainMainThreadQueue();

  void RunSystems(Phase phase);
  void CallBehaviours(void (Behaviour::*step)());

  EngineConfig _config;
  TimeState _time;
  bool _inFrame = false;
  bool _shuttingDown = false;

  std::vector<std::unique_ptr<Scene>> _scenes;  // loaded scenes, in load order
  std::unique_ptr<Scene> _persistentScene;       // objects kept across loads
  std::unique_ptr<Scene> _templateScene;         // prefab templates; never searched
  GameObject* _templateHolder = nullptr;
  Scene* _activeScene = nullptr;
  Scene* _buildScene = nullptr;  // where new objects go while a scene or template is built
  std::vector<SceneEntry> _sceneRegistry;
  std::vector<PendingLoad> _pendingLoads;
  Event<Scene&, LoadSceneMode> _sceneLoaded;

  std::vector<Behaviour*> _behaviours;  // creation order; nulled when freed, compacted by the sweep
  std::size_t _nullBehaviours = 0;
  std::vector<Behaviour*> _pendingStarts;
  std::vector<TypeBucket> _buckets;
  std::unordered_map<std::type_index, std::size_t> _bucketOfType;
  std::unordered_map<std::type_index, TypeQuery> _queries;
  int _buildDepth = 0;
  std::vector<GameObject*> _deferredWake;
  std::vector<GameObject*> _markedRoots;  // subtrees marked since the last sweep
  std::vector<Component*> _markedComponents;
  std::vector<DelayedDestroy> _delayedDestroys;

  std::vector<std::shared_ptr<detail::CoroutineState>> _routines;

  std::vector<std::function<void()>> _mainQueue;
  std::vector<std::coroutine_handle<>> _nextFrameQueue;
  std::vector<Timer> _timers;
  std::unordered_set<void*> _ownerlessFrames;

  struct SystemEntry {
    CallbackToken token;
    Phase phase;
    std::function<void()> step;
  };
  std::vector<SystemEntry> _systems;
  CallbackToken _lastSystemToken = 0;
};

}  // namespace engine
