/*
 * Records the start of analytics in a shared event journal; the flag makes repeated Initialize
 * calls write nothing more.
 */
#include "engine/sdk/JournalAnalyticsSdk.h"

#include "engine/core/Assert.h"

namespace engine {

JournalAnalyticsSdk::JournalAnalyticsSdk(std::shared_ptr<EventJournal> journal) : _journal(std::move(journal)) {
  ENGINE_ASSERT(_journal != nullptr, "JournalAnalyticsSdk needs a journal");
}

void JournalAnalyticsSdk::Initialize() {
  if (_initialized) return;
  _initialized = true;
  _journal->Append("analytics", "initialize");
}

}  // namespace engine
