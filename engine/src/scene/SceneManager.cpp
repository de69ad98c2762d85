#include "engine/scene/SceneManager.h"

#include "engine/Engine.h"

namespace engine {
namespace {

Engine& Current() {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "SceneManager needs a running engine");
  return *e;
}

}  // namespace

int SceneManager::AddScene(std::string name, Builder builder) {
  Engine& e = Current();
  e._sceneRegistry.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(e._sceneRegistry.size()) - 1;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Current()._sceneRegistry.size()); }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  Engine& e = Current();
  ENGINE_ASSERT(buildIndex >= 0 && buildIndex < static_cast<int>(e._sceneRegistry.size()),
                "LoadScene: no scene with that build index");
  if (e._inFrame)
    e._pendingLoads.push_back({buildIndex, mode, nullptr});
  else
    e.PerformLoad(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  Engine& e = Current();
  ENGINE_ASSERT(buildIndex >= 0 && buildIndex < static_cast<int>(e._sceneRegistry.size()),
                "LoadSceneAsync: no scene with that build index");
  auto op = std::make_shared<AsyncOperation>();
  op->_sceneIndex = buildIndex;
  op->_mode = mode;
  op->_requestFrame = e._time.frameCount;
  e._pendingLoads.push_back({buildIndex, mode, op});
  return op;
}

Scene& SceneManager::GetActiveScene() { return Current().ActiveScene(); }

int SceneManager::sceneCount() { return static_cast<int>(Current()._scenes.size()); }

Scene& SceneManager::GetSceneAt(int index) {
  Engine& e = Current();
  ENGINE_ASSERT(index >= 0 && index < static_cast<int>(e._scenes.size()), "GetSceneAt: index out of range");
  return *e._scenes[static_cast<std::size_t>(index)];
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Current()._sceneLoaded; }

}  // namespace engine
