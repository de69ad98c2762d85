/*
 * Gives scene management a static face: each call looks up the running engine, asserting that
 * there is one, and forwards to its SceneRegistry. No state is kept here, so registered scenes and
 * sceneLoaded handlers belong to the engine.
 */
#include "engine/scene/SceneManager.h"

#include "engine/Engine.h"
#include "scene/SceneRegistry.h"

namespace engine {
namespace {

detail::SceneRegistry& Scenes() {
  Engine* e = Engine::Current();
  ENGINE_ASSERT(e != nullptr, "SceneManager needs a running engine");
  return e->scenes();
}

}  // namespace

int SceneManager::AddScene(std::string name, Builder builder) {
  return Scenes().AddScene(std::move(name), std::move(builder));
}
int SceneManager::sceneCountInBuildSettings() { return Scenes().sceneCountInBuildSettings(); }
// buildIndex is the number AddScene returned. Inside a frame the load waits until the frame's end.
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { Scenes().Load(buildIndex, mode); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return Scenes().LoadAsync(buildIndex, mode);
}
Scene& SceneManager::GetActiveScene() { return Scenes().ActiveScene(); }
int SceneManager::sceneCount() { return Scenes().sceneCount(); }
Scene& SceneManager::GetSceneAt(int index) { return Scenes().GetSceneAt(index); }
Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Scenes().sceneLoaded(); }

}  // namespace engine
