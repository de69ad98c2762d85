#pragma once
// Scenes are registered builder functions, loaded by index. A load asked for during a frame
// happens at its end; asked for outside a frame (start-up, tests), at once, or, when asked from
// inside a step the engine is running (an Awake woken by AddComponent, say) or another load, as
// soon as that has returned.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace detail {
class SceneRegistry;
}  // namespace detail

// Progress of an asynchronous load: 0 when asked, 0.9 once "loaded" (the frame after), then the
// scene is built at the end of the first frame in which allowSceneActivation is true.
class AsyncOperation {
 public:
  float progress() const { return _progress; }
  // Also true once a load whose builder threw has ended (the error is logged, sceneLoaded is not raised).
  bool isDone() const { return _done; }
  bool allowSceneActivation = true;
  // Raised once, after sceneLoaded, when the load has finished or failed.
  Event<AsyncOperation&>& completed() { return _completed; }

 private:
  friend class detail::SceneRegistry;
  Signal<AsyncOperation&> _completed;
  float _progress = 0.0f;
  bool _done = false;
};

class SceneManager {
 public:
  // Builds the scene's objects; they are created first and woken once the builder returns.
  using Builder = std::function<void(Scene&)>;

  static int AddScene(std::string name, Builder builder);  // returns the build index
  static int sceneCountInBuildSettings();
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene& GetActiveScene();
  static int sceneCount();  // loaded scenes, the persistent one not counted
  static Scene& GetSceneAt(int index);
  // Raised after a scene's objects have run their creation and enable steps.
  static Event<Scene&, LoadSceneMode>& sceneLoaded();
};

}  // namespace engine
