#pragma once
// Base of a persistent scene loader: loads a scene by build index in the background after an
// optional delay, reports progress and the time waited once per frame, and calls two hooks in
// which the concrete subclass shows and hides its loading screen.
//
// T is the concrete subclass (class MyLoader : public QMLoadingManager<MyLoader>), so that it is
// the registered, persistent type: the first instance survives every load, a copy in a later
// scene destroys itself. The subclass starts LoadScene's routine on this manager
// (StartCoroutine(LoadScene(...))); being persistent, the manager keeps stepping it after the
// new scene has replaced the old one, and its destruction ends it.
//
// The delay is game time: it stands still while the time scale is 0, so a load asked for with a
// delay during a pause starts only once the game runs again. Even a delay of 0 waits for the next
// frame, as the engine's timed wait does. Once the load has started, a pause holds back only the
// reported wait time, not the load.
//
// One load at a time, and only of a scene of the build: a request for an index outside the build
// is an error, and one made while another load runs (its delay included) a warning; either ends
// at once, before the delay, the loading screen and PreviousSceneIndex. A load counts as running
// until its routine ends or is stopped. Not here: scene activation held back.
#include <memory>
#include <string>
#include <utility>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/timing/Routine.h"
#include "engine/timing/Time.h"
#include "engine/timing/YieldInstruction.h"

namespace Quillmere::QMLoadingManager {

template <typename T>
class QMLoadingManager : public QMHelpers::Base::Singleton<T> {
 public:
  // The load's progress as the engine reports it (0 to below 1), once per frame while loading;
  // the first report is 0 and the frame that finds the load done reports nothing.
  engine::Action<float> LoadProgress;
  // Seconds of game time waited since the load started, reported right after LoadProgress.
  engine::Action<float> LoadWaitTime;

  // Build index of the scene that was active when the last load started; -1 before the first.
  int PreviousSceneIndex() const { return _previousSceneIndex; }

 protected:
  bool DontDestroy() const override { return true; }

  // The loading routine, not started: the subclass starts it on this manager. Its first step
  // refuses what cannot go ahead.
  engine::Routine LoadScene(int index, float delay = 0.0f) {
    int count = engine::SceneManager::sceneCountInBuildSettings();
    if (index < 0 || index >= count) {
      engine::Log::Error("QMLoadingManager: no scene index " + std::to_string(index) + " in the build (" +
                         std::to_string(count) + " scenes); the load is refused");
      co_return;
    }
    if (*_loading) {
      engine::Log::Warning("QMLoadingManager: already loading; the load of scene index " + std::to_string(index) +
                           " is refused");
      co_return;
    }
    // Shared with the routine's frame, which clears it however the routine ends, also when it
    // outlives the manager's members.
    LoadingMark mark(_loading);
    co_yield engine::WaitForSeconds(delay);
    _previousSceneIndex = engine::SceneManager::GetActiveScene().buildIndex();
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(index);
    ShowLoadingScreen(_previousSceneIndex, index);
    float waitTime = 0.0f;
    float progress = 0.0f;
    while (!load->isDone()) {
      LoadProgress(progress);
      LoadWaitTime(waitTime);
      co_yield nullptr;
      waitTime += engine::Time::deltaTime();
      progress = load->progress();
    }
    HideLoadingScreen();
  }

  // Once per load, right after the background load has started.
  virtual void ShowLoadingScreen(int current, int next) {
    (void)current;
    (void)next;
  }
  // Once per load, in the first step that finds it done, so after OnSceneChange for the new scene.
  virtual void HideLoadingScreen() {}

 private:
  struct LoadingMark {
    explicit LoadingMark(std::shared_ptr<bool> flag) : _flag(std::move(flag)) { *_flag = true; }
    ~LoadingMark() { *_flag = false; }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
    std::shared_ptr<bool> _flag;
  };

  int _previousSceneIndex = -1;
  std::shared_ptr<bool> _loading = std::make_shared<bool>(false);
};

}  // namespace Quillmere::QMLoadingManager
