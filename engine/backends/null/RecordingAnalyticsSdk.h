/*
 * Notes each initialisation in a call log that may be shared, so recorders given the same log show
 * the order of calls between them, and reports itself initialised from the first call on.
 */
#pragma once
// Headless analytics SDK: records its initialisation.
#include <memory>

#include "SdkCallLog.h"
#include "engine/sdk/AnalyticsSdk.h"

namespace engine {

class RecordingAnalyticsSdk final : public AnalyticsSdk {
 public:
  explicit RecordingAnalyticsSdk(std::shared_ptr<SdkCallLog> log = MakeSdkCallLog()) : _log(std::move(log)) {}

  bool IsInitialized() const override { return _initialized; }
  void Initialize() override {
    _log->push_back("analytics.Initialize");
    _initialized = true;
  }
  const SdkCallLog& calls() const { return *_log; }

 private:
  std::shared_ptr<SdkCallLog> _log;
  bool _initialized = false;
};

}  // namespace engine
