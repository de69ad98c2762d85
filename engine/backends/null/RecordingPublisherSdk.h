#pragma once
// Headless publisher SDK: records every call; the test decides when the SDK is ready.
#include <functional>
#include <memory>
#include <vector>

#include "SdkCallLog.h"
#include "engine/sdk/PublisherSdk.h"

namespace engine {

class RecordingPublisherSdk final : public PublisherSdk {
 public:
  explicit RecordingPublisherSdk(std::shared_ptr<SdkCallLog> log = MakeSdkCallLog());

  bool IsInitialized() const override { return _initialized; }
  void AddReadyListener(std::function<void()> listener) override;
  void Initialize() override;
  void LevelStarted(std::int64_t level) override;
  void LevelCompleted(std::int64_t level) override;
  void LevelFailed(std::int64_t level) override;

  // Calls every listener added so far, now, as the SDK does once it is ready.
  void ReportReady();
  std::size_t listenerCount() const { return _listeners.size(); }
  const SdkCallLog& calls() const { return *_log; }

 private:
  std::shared_ptr<SdkCallLog> _log;
  std::vector<std::function<void()>> _listeners;
  bool _initialized = false;
};

}  // namespace engine
