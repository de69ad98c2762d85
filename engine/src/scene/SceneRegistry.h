#pragma once
// Scenes: the registered builders (the build list), the loaded scenes, the persistent scene, the
// hidden scene of prefab templates, loads (at once, at the end of the frame, asynchronous) and the
// sceneLoaded event.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {
class Engine;
class Prefab;
}  // namespace engine

namespace engine::detail {

class SceneRegistry {
 public:
  explicit SceneRegistry(Engine& engine);

  int AddScene(std::string name, SceneManager::Builder builder);
  int sceneCountInBuildSettings() const { return static_cast<int>(_registry.size()); }
  bool HasScene(int index) const { return index >= 0 && index < sceneCountInBuildSettings(); }

  // Outside a frame the load happens at once, unless another load is still building or waking
  // its scene (a load asked for from an Awake or a sceneLoaded handler), or the engine is inside a
  // call into game code (a wake, an enable or disable step, a routine's first step): then it waits
  // until that has finished. Inside a frame it happens at the frame's end.
  void Load(int index, LoadSceneMode mode);

  // Held around an engine call into game code that may happen outside a frame, so that a load
  // asked for inside it does not free the object whose step is still running. The outermost one
  // runs the waiting loads on its way out (their errors logged).
  class DeferLoads {
   public:
    explicit DeferLoads(SceneRegistry& scenes) : _scenes(scenes) { _scenes.HoldLoads(); }
    ~DeferLoads() { _scenes.ReleaseLoads(std::uncaught_exceptions() > _uncaught); }
    DeferLoads(const DeferLoads&) = delete;
    DeferLoads& operator=(const DeferLoads&) = delete;

   private:
    SceneRegistry& _scenes;
    int _uncaught = std::uncaught_exceptions();
  };
  // What DeferLoads does, for a scope that cannot name it. While unwinding the waiting loads are
  // left for the next load or the frame's end.
  void HoldLoads() { ++_deferDepth; }
  void ReleaseLoads(bool unwinding);

  std::shared_ptr<AsyncOperation> LoadAsync(int index, LoadSceneMode mode);
  // The loads asked for during the frame; called at its end.
  void ProcessPendingLoads();

  Scene& ActiveScene();
  int sceneCount() const { return static_cast<int>(_scenes.size()); }
  Scene& GetSceneAt(int index);
  Scene* persistentScene() const { return _persistentScene.get(); }
  const Scene* templateScene() const { return _templateScene.get(); }
  // Where objects made without a parent go while a scene is built; null means the active scene.
  Scene* buildTarget() const { return _buildTarget; }
  Event<Scene&, LoadSceneMode>& sceneLoaded() { return _sceneLoaded; }

  // The prefab's inactive template, built under the hidden holder so nothing in it ever runs.
  GameObject* BuildTemplate(const Prefab& prefab);

  // Destroys every object of every scene (destroy steps first, for all), then frees the scenes.
  void Shutdown();

 private:
  struct Entry {
    std::string name;
    SceneManager::Builder builder;
  };
  struct PendingLoad {
    int index;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  };

  void PerformLoad(int index, LoadSceneMode mode);
  // The loads that waited, in the order asked; the first failure is thrown and the rest wait on.
  void RunWaitingLoads();
  // The same when nothing waits any more: every failure logged.
  void RunWaitingLoadsLogged();
  void UnloadScene(Scene* scene, bool notify = true);

  Engine& _engine;
  std::vector<std::unique_ptr<Scene>> _scenes;  // loaded scenes, in load order
  std::unique_ptr<Scene> _persistentScene;      // objects kept across loads
  std::unique_ptr<Scene> _templateScene;        // prefab templates; never searched
  GameObject* _templateHolder = nullptr;
  Scene* _activeScene = nullptr;
  Scene* _buildTarget = nullptr;
  std::vector<Entry> _registry;
  std::vector<PendingLoad> _pendingLoads;  // asked for during a frame
  std::vector<PendingLoad> _waitingLoads;  // asked for outside a frame during another load
  int _loading = 0;                        // loads being built or woken right now, or the shutdown
  int _deferDepth = 0;                     // DeferLoads scopes open
  Signal<Scene&, LoadSceneMode> _sceneLoaded;
};

}  // namespace engine::detail
