#pragma once
// The publisher's SDK as the game uses it: an initialised flag, ready listeners, initialisation,
// and the level started, completed and failed notifications. Every level notification is of the
// SDK's regular level type, with no completion action and an empty custom text; the game does
// not wait for any of them. Main thread only.
#include <cstdint>
#include <functional>

namespace engine {

class PublisherSdk {
 public:
  virtual ~PublisherSdk() = default;

  // True from Initialize() on, for the rest of the program's run (across scene loads).
  virtual bool IsInitialized() const = 0;
  // Called once, on the main thread, when the SDK is ready; listeners are never removed, so one
  // that captures an object checks that it still lives.
  virtual void AddReadyListener(std::function<void()> listener) = 0;
  virtual void Initialize() = 0;

  // `level` is the level number as the player sees it, counted from 1.
  virtual void LevelStarted(std::int64_t level) = 0;
  virtual void LevelCompleted(std::int64_t level) = 0;
  virtual void LevelFailed(std::int64_t level) = 0;
};

}  // namespace engine
