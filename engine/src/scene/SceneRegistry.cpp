/*
 * Keeps the registered scene builders and the loaded scenes, and decides when a requested load
 * runs. Loads requested in a frame, and async ones, go to _pendingLoads, which ProcessPendingLoads
 * serves at the frame's end. Others go to _waitingLoads and run at once, unless a load is in
 * progress or loads are held. Both ways end in PerformLoad, which unloads, builds, wakes and
 * notifies in that order.
 */
#include "scene/SceneRegistry.h"

#include "core/LogException.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "scene/ObjectRegistry.h"
#include "timing/Clock.h"

namespace engine::detail {

SceneRegistry::SceneRegistry(Engine& engine) : _engine(engine) {
  // This scene and the template scene are kept outside _scenes, so a Single load, which empties
  // that list, does not touch them.
  _persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  _persistentScene->_loaded = true;
  _templateScene = std::make_unique<Scene>("Templates", -1);
}

int SceneRegistry::AddScene(std::string name, SceneManager::Builder builder) {
  _registry.push_back({std::move(name), std::move(builder)});
  // The index is the position in the registry: the first scene added gets 0.
  return static_cast<int>(_registry.size()) - 1;
}

Scene& SceneRegistry::ActiveScene() {
  if (!_activeScene) {
    _scenes.push_back(std::make_unique<Scene>("Untitled", -1));
    _activeScene = _scenes.back().get();
    _activeScene->_loaded = true;
  }
  return *_activeScene;
}

Scene& SceneRegistry::GetSceneAt(int index) {
  ENGINE_ASSERT(index >= 0 && index < sceneCount(), "GetSceneAt: index out of range");
  return *_scenes[static_cast<std::size_t>(index)];
}

GameObject* SceneRegistry::BuildTemplate(const Prefab& prefab) {
  ObjectRegistry& objects = _engine.objects();
  Scene* previous = _buildTarget;
  _buildTarget = _templateScene.get();
  // Templates hang under an inactive holder. EndBuild wakes only objects active in the hierarchy,
  // so the template's behaviours stay asleep.
  if (!_templateHolder) {
    _templateHolder = objects.NewGameObject("Templates", nullptr, false);
    _templateHolder->SetActive(false);
  }
  GameObject* root = nullptr;
  try {
    root = objects.InstantiatePrefab(
        prefab, [this](GameObject* r) { r->transform()->SetParent(_templateHolder->transform(), false); });
  } catch (...) {
    _buildTarget = previous;
    throw;
  }
  _buildTarget = previous;
  return root;
}

void SceneRegistry::Load(int index, LoadSceneMode mode) {
  ENGINE_ASSERT(HasScene(index), "LoadScene: no scene with that build index");
  if (_engine.inFrame()) {
    _pendingLoads.push_back({index, mode, nullptr});
    return;
  }
  _waitingLoads.push_back({index, mode, nullptr});
  if (_loading == 0 && _deferDepth == 0) RunWaitingLoads();
}

void SceneRegistry::RunWaitingLoads() {
  while (!_waitingLoads.empty()) {
    PendingLoad next = _waitingLoads.front();
    // Removed before it runs, so a load that throws is not tried again and the rest stay queued.
    _waitingLoads.erase(_waitingLoads.begin());
    PerformLoad(next.index, next.mode);
  }
}

// RunWaitingLoads stops at the first throw; the outer loop logs it and goes on with what is left.
void SceneRegistry::RunWaitingLoadsLogged() {
  while (!_waitingLoads.empty()) {
    try {
      RunWaitingLoads();
    } catch (...) {
      LogException("scene load", std::current_exception());
    }
  }
}

void SceneRegistry::ReleaseLoads(bool unwinding) {
  // Holds nest: only the release that brings the depth to zero may run the waiting loads.
  if (--_deferDepth > 0 || _loading > 0 || _waitingLoads.empty()) return;
  if (unwinding || _engine.inFrame()) return;  // the next load or the frame's end runs them
  RunWaitingLoadsLogged();
}

std::shared_ptr<AsyncOperation> SceneRegistry::LoadAsync(int index, LoadSceneMode mode) {
  ENGINE_ASSERT(HasScene(index), "LoadSceneAsync: no scene with that build index");
  auto op = std::make_shared<AsyncOperation>();
  _pendingLoads.push_back({index, mode, op});
  return op;
}

void SceneRegistry::UnloadScene(Scene* scene, bool notify) {
  // Systems hear of the unload while the scene's objects still exist.
  if (notify) _engine.NotifySceneUnload(*scene);
  ObjectRegistry& objects = _engine.objects();
  // A destroy step may create objects in the scene being emptied: sweep until none is left.
  for (int pass = 0; pass < 16 && !scene->_roots.empty(); ++pass) {
    for (auto& root : scene->_roots) objects.MarkForDestroy(root.get());
    objects.DestroySweep();
  }
  if (!scene->_roots.empty()) {
    Log::Error("objects kept being created while the scene " + scene->_name + " was unloaded");
    // After 16 passes the remaining objects are freed without their steps, so the unload is sure
    // to end.
    for (auto& root : scene->_roots) objects.FreeGameObject(root);
    scene->_roots.clear();
  }
}

void SceneRegistry::PerformLoad(int index, LoadSceneMode mode) {
  ++_loading;
  // Lowers _loading on every way out, also when the builder throws; otherwise later loads would
  // wait forever.
  struct Done {
    int& loading;
    ~Done() { --loading; }
  } done{_loading};
  if (mode == LoadSceneMode::Single) {
    for (auto& scene : _scenes) UnloadScene(scene.get());
    _scenes.clear();
    _activeScene = nullptr;
  }
  const Entry& entry = _registry[static_cast<std::size_t>(index)];
  _scenes.push_back(std::make_unique<Scene>(entry.name, index));
  Scene* scene = _scenes.back().get();
  // After a Single load this scene becomes active; an Additive load keeps the active scene if
  // there is one.
  if (!_activeScene) _activeScene = scene;
  ObjectRegistry& objects = _engine.objects();
  Scene* previousTarget = _buildTarget;
  _buildTarget = scene;
  objects.BeginBuild();
  try {
    entry.builder(*scene);
  } catch (...) {
    _buildTarget = previousTarget;
    objects.EndBuild();
    throw;
  }
  // Restored before EndBuild, so top-level objects made by an Awake follow the usual choice of
  // scene, not this build.
  _buildTarget = previousTarget;
  objects.EndBuild();
  scene->_loaded = true;
  _engine.NotifySceneLoaded(*scene);
  _sceneLoaded.Raise(*scene, mode);
}

void SceneRegistry::ProcessPendingLoads() {
  RunWaitingLoadsLogged();  // left by a call that threw
  if (_pendingLoads.empty()) return;
  std::vector<PendingLoad> batch;
  // Loads requested while the batch runs land in the emptied list and wait for the next frame.
  batch.swap(_pendingLoads);
  // A builder that throws leaves what it built; the error is logged and the other loads go on.
  auto perform = [this](const PendingLoad& load) {
    try {
      PerformLoad(load.index, load.mode);
    } catch (...) {
      LogException("scene load", std::current_exception());
    }
  };
  for (auto& load : batch) {
    if (!load.op) {
      perform(load);
      continue;
    }
    AsyncOperation& op = *load.op;
    if (op._progress < 0.9f) {
      // An async load takes at least two frame ends: requested in frame 10, it reaches 0.9 at the
      // end of that frame and can load at the end of frame 11. It stays at 0.9 while
      // allowSceneActivation is false.
      op._progress = 0.9f;
      _pendingLoads.push_back(load);
    } else if (!op.allowSceneActivation) {
      _pendingLoads.push_back(load);
    } else {
      perform(load);
      // Ended either way, so that whoever waits for it goes on.
      op._progress = 1.0f;
      op._done = true;
      try {
        op._completed.Raise(op);
      } catch (...) {
        LogException("handler of a finished scene load", std::current_exception());
      }
    }
  }
}

void SceneRegistry::Shutdown() {
  ++_loading;  // a load asked for by a destroy step now never happens
  ObjectRegistry& objects = _engine.objects();
  for (auto& scene : _scenes) _engine.NotifySceneUnload(*scene);
  // Destroy steps first, for every object, so that none meets a freed neighbour.
  for (auto& scene : _scenes)
    for (auto& root : scene->_roots) objects.MarkForDestroy(root.get());
  for (auto& root : _persistentScene->_roots) objects.MarkForDestroy(root.get());
  for (auto& root : _templateScene->_roots) objects.MarkForDestroy(root.get());
  // Pending delayed destroys are dropped, since every object is already marked.
  objects.DropDelayedDestroys();
  objects.DestroySweep();
  // Catches objects that destroy steps created during the sweep; notify is false because the
  // systems were told above.
  for (auto& scene : _scenes) UnloadScene(scene.get(), false);
  UnloadScene(_persistentScene.get(), false);
  UnloadScene(_templateScene.get(), false);
  _scenes.clear();
  _activeScene = nullptr;
  _templateHolder = nullptr;
  _pendingLoads.clear();
  _waitingLoads.clear();
  --_loading;
}

}  // namespace engine::detail
