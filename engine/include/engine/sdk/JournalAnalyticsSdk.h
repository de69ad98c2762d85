#pragma once
// Stand-in for the analytics SDK: it talks to no server and appends its initialisation to the
// event journal.
#include <memory>

#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/EventJournal.h"

namespace engine {

class JournalAnalyticsSdk final : public AnalyticsSdk {
 public:
  explicit JournalAnalyticsSdk(std::shared_ptr<EventJournal> journal);

  bool IsInitialized() const override { return _initialized; }
  void Initialize() override;  // a second call does nothing

 private:
  std::shared_ptr<EventJournal> _journal;
  bool _initialized = false;
};

}  // namespace engine
