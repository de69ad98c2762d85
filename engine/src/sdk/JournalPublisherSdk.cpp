#include "engine/sdk/JournalPublisherSdk.h"

#include <vector>

#include "engine/core/Assert.h"
#include "engine/timing/Task.h"

namespace engine {

struct JournalPublisherSdk::State {
  bool initialized = false;
  bool ready = false;
  std::vector<std::function<void()>> listeners;  // waiting for ready
  std::shared_ptr<EventJournal> journal;
};

// The reports hold the state weakly: an SDK destroyed meanwhile reports nothing.
FireAndForget JournalPublisherSdk::ReportReadyNextFrame(std::weak_ptr<State> weak) {
  co_await NextFrame();
  auto state = weak.lock();
  if (!state) co_return;
  state->ready = true;
  state->journal->Append("publisher", "ready");
  // Taken out before the calls, so that a listener which adds another does not change the vector
  // being walked. Ready is already true by then, so the new one goes through CallNextFrame.
  auto listeners = std::move(state->listeners);
  state->listeners.clear();
  for (auto& listener : listeners) listener();
}

FireAndForget JournalPublisherSdk::CallNextFrame(std::weak_ptr<State> weak, std::function<void()> listener) {
  co_await NextFrame();
  if (weak.lock()) listener();
}

JournalPublisherSdk::JournalPublisherSdk(std::shared_ptr<EventJournal> journal)
    : _state(std::make_shared<State>()), _journal(std::move(journal)) {
  ENGINE_ASSERT(_journal != nullptr, "JournalPublisherSdk needs a journal");
  // The ready report reaches the journal through the state, as it has no pointer to the SDK.
  _state->journal = _journal;
}

JournalPublisherSdk::~JournalPublisherSdk() = default;

bool JournalPublisherSdk::IsInitialized() const { return _state->initialized; }
bool JournalPublisherSdk::IsReady() const { return _state->ready; }

void JournalPublisherSdk::AddReadyListener(std::function<void()> listener) {
  if (!listener) return;
  _journal->Append("publisher", "addReadyListener");
  if (_state->ready) {
    // Put off by a frame, so that a listener is not called from inside AddReadyListener whether
    // the SDK is ready or not.
    CallNextFrame(_state, std::move(listener));
    return;
  }
  _state->listeners.push_back(std::move(listener));
}

void JournalPublisherSdk::Initialize() {
  // A second call would start a second ready report.
  if (_state->initialized) return;
  _state->initialized = true;
  _journal->Append("publisher", "initialize");
  ReportReadyNextFrame(_state);
}

void JournalPublisherSdk::Level(const char* event, std::int64_t level) {
  _journal->Append("publisher", event,
                   {{"levelType", std::string("regular")},
                    {"level", level},
                    {"completionAction", std::string("none")},
                    {"text", std::string()}});
}

void JournalPublisherSdk::LevelStarted(std::int64_t level) { Level("levelStarted", level); }
void JournalPublisherSdk::LevelCompleted(std::int64_t level) { Level("levelCompleted", level); }
void JournalPublisherSdk::LevelFailed(std::int64_t level) { Level("levelFailed", level); }

}  // namespace engine
